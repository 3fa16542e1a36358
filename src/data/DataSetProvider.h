#pragma once

#include "ChangeStatement.h"
#include "RowChange.h"
#include "SqlDataSet.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class SqlConnection;
class TableMetadata;
class UpdateBatch;

// The provider of a dataset chain: reads the query's rows for the cache
// (RowFetcher) and turns cached changes into INSERT, UPDATE and DELETE
// statements on the query's table, every value bound as a parameter
// (StatementBuilder), sent one by one or many at once (UpdateBatch). What it
// knows of the table comes from the catalogue (TableMetadata).
class DataSetProvider : public QObject {
    Q_OBJECT
public:
    enum class UpdateMode {
        KeyOnly,   // rows found by their key columns; UPDATE sets changed columns only
        AllColumns // rows found by every column's original value
    };

    DataSetProvider(const QString& objectName, SqlDataSet* query, UpdateMode mode,
                    const QStringList& keyColumns = {}, QObject* parent = nullptr);

    SqlDataSet* query() const { return m_query; }
    UpdateMode updateMode() const { return m_mode; }
    const QStringList& keyColumns() const { return m_keys; }

    // Runs the query in its own short transaction and returns every row.
    // Text blobs of the table are not fetched here; rows mark them deferred
    // and fetchBlob reads one when it is needed. When the query is a select
    // of one table's columns whose keys identify its rows, each row's
    // record version comes with it (one per row); otherwise versions is
    // empty.
    void fetch(std::shared_ptr<const RowLayout>& layout, std::vector<Row>& rows,
               std::vector<qint64>& versions);
    // Reads the query again over the rows and versions fetched before,
    // fetching in full only the rows that are new or changed since (a full
    // read when there are no versions). The result is fetch's.
    void refresh(std::shared_ptr<const RowLayout>& layout, std::vector<Row>& rows,
                 std::vector<qint64>& versions);
    // The columns the rows are ordered by, when refresh can keep a row's
    // place: a row written here without changing them keeps it.
    QStringList orderColumns() const;
    // Rows the last fetch or refresh read in full: all of them, or only
    // the new and changed ones.
    int rowsRead() const { return m_rowsRead; }

    QVariant fetchBlob(const RowLayout& layout, const Row& original, int column);

    ChangeStatement statementFor(const RowLayout& layout, const RowChange& change) const;

    // Sends one change inside the caller's transaction; throws on failure:
    // ChangeStatement::rowNotFound() when the row is gone,
    // RowChangedElsewhere when another workstation changed it since it was
    // read (StatementBuilder).
    void apply(const RowLayout& layout, const RowChange& change);

    // Updates of whole runs of rows travel together, many in one statement:
    // key-found updates of plain columns. Changes whose statements have the
    // same text can share a batch.
    bool canBatch(const RowChange& change, const ChangeStatement& statement) const;
    // Sends the batch in one round trip inside the caller's transaction; all
    // of it or none takes effect. Throws when one fails or finds no row.
    void applyBatch(const UpdateBatch& batch);

    // Statements that belong with a change and run just before it, in the
    // same transaction (deleting a row's dependent rows with it). When set,
    // each change and its statements succeed or fail together.
    std::function<void(SqlConnection&, const RowLayout&, const RowChange&)> beforeApply;
    // The kinds of change beforeApply is for; others are sent alone.
    QList<RowChange::Kind> beforeApplyKinds = {RowChange::Insert, RowChange::Update, RowChange::Delete};
    bool atomic(const RowChange& change) const
    {
        return beforeApply && beforeApplyKinds.contains(change.kind);
    }

    QString tableName() const;

    // Columns whose values go together (a price and what it is computed
    // from): a save that writes one of them is refused when another
    // workstation changed any of them since the row was read.
    void setLinkedColumns(const QList<QStringList>& groups);

private:
    // The columns a row is found by; empty when every column's original value finds it.
    QStringList rowKeys() const;
    const TableMetadata& table() const;

    SqlDataSet* m_query;
    UpdateMode m_mode;
    QStringList m_keys;
    mutable std::shared_ptr<const TableMetadata> m_table;
    mutable QString m_parsedText;
    mutable QString m_parsedTable;
    int m_rowsRead = 0;
    QList<QStringList> m_linked;
};
