#pragma once

#include "Columns.h"
#include "VersionedSelect.h"
#include "data/firebird/FbColumn.h"

#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

class FbResultSet;
class SqlConnection;
class TableMetadata;

// Packs the rows of a result into the cache's form, column by column in the
// stored form read straight from the result where there is one: texts as
// the server sends them in UTF-8, numbers and exact decimals as stored, a
// deferred blob as the mark that it holds a value.
class RowReader {
public:
    // The result's first layout.count() columns are the layout's.
    RowReader(const RowLayout& layout, const std::vector<FbColumn>& described);
    // The result's current row.
    Row read(const FbResultSet& result);

private:
    enum class Reader { Text, Integer, Decimal, Double, Deferred, Value };
    const RowLayout& m_layout;
    std::vector<Reader> m_readers;
    RowBuilder m_builder;
};

// Reads the rows of a query for a cached dataset, in a short read-only
// transaction of its own, or in the connection's current transaction (a
// snapshot the caller opened, for reads that must agree). Each text blob
// costs round trips of its own, so when rows can be found again by their key
// the blobs of the query's table stay out of the read: the select only says
// which of them hold a value, the rows mark those deferred, and fetchBlob
// reads one when it is needed. The statement is prepared once and kept.
class RowFetcher {
public:
    // keyColumns: the columns a row is found again by; without them every
    // blob is read with its row.
    RowFetcher(SqlConnection& connection, const QStringList& keyColumns);

    // Runs the select and returns its column layout and every row. With the
    // metadata of the query's table, that table's blobs are deferred, and
    // with `versions` each row's record version comes with it when the
    // select allows it (VersionedSelect); otherwise versions stays empty.
    void fetch(const QString& sql, const QVariantList& params, const TableMetadata* table,
               std::shared_ptr<const RowLayout>& layout, std::vector<Row>& rows,
               std::vector<qint64>* versions = nullptr) const;

    // Reads the select again over rows read before with their versions:
    // in one snapshot, the keys and versions of the rows, then in full only
    // the rows that are new or changed (DeltaRefresh). The result is the
    // full read's. Without versions, or when most rows changed, it is a
    // full read. Returns the rows read in full.
    int refresh(const QString& sql, const QVariantList& params, const TableMetadata* table,
                std::shared_ptr<const RowLayout>& layout, std::vector<Row>& rows,
                std::vector<qint64>& versions) const;

    // Whether the select's rows come with their versions.
    bool versioned(const QString& sql, const TableMetadata* table) const;
    // The columns a versioned select is ordered by; empty for any other.
    QStringList orderColumns(const QString& sql, const TableMetadata* table) const;

    // A deferred blob of a row of the table, found by the row's key.
    QVariant fetchBlob(const QString& table, const RowLayout& layout, const Row& row, int column) const;

private:
    struct Plan {
        QString select;            // the select as read: blobs left out
        std::vector<int> deferred; // the positions of the blobs left out
        std::optional<VersionedSelect> versioned;
    };
    // Worked out once per database, keys and text: every open and refresh asks.
    std::shared_ptr<const Plan> plan(const QString& sql, const TableMetadata* table) const;
    void read(const Plan& plan, const QVariantList& params, std::shared_ptr<const RowLayout>& layout,
              std::vector<Row>& rows, std::vector<qint64>* versions) const;

    SqlConnection& m_connection;
    QStringList m_keys;
};
