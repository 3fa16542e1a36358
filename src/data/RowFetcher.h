#pragma once

#include "Columns.h"

#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

class SqlConnection;
class TableMetadata;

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
    // metadata of the query's table, that table's blobs are deferred.
    void fetch(const QString& sql, const QVariantList& params, const TableMetadata* table,
               std::shared_ptr<const RowLayout>& layout, std::vector<Row>& rows) const;

    // A deferred blob of a row of the table, found by the row's key.
    QVariant fetchBlob(const QString& table, const RowLayout& layout, const Row& row, int column) const;

private:
    SqlConnection& m_connection;
    QStringList m_keys;
};
