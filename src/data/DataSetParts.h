#pragma once

#include "Columns.h"
#include "SqlConnection.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

// The query of a dataset chain: a command text with its bound values, run on
// one connection. The text may be replaced only while the cached dataset
// that reads it is closed.
class SqlDataSet : public QObject {
    Q_OBJECT
public:
    SqlDataSet(const QString& objectName, SqlConnection* connection, const QString& commandText,
               QObject* parent = nullptr);

    SqlConnection* connection() const { return m_connection; }
    const QString& commandText() const { return m_commandText; }
    const QVariantList& params() const { return m_params; }

    // Replacing the text also drops values bound to the old one.
    void setCommandText(const QString& text, const QVariantList& params = {});
    void setParams(const QVariantList& params) { m_params = params; }

    // Set by the cached dataset while it holds rows of this query.
    void setLocked(bool locked) { m_locked = locked; }

private:
    SqlConnection* m_connection;
    QString m_commandText;
    QVariantList m_params;
    bool m_locked = false;
};

// One cached change for the provider to send.
struct RowChange {
    enum Kind { Insert, Update, Delete };
    Kind kind;
    Row row;      // new values (insert, update)
    Row original; // values as read (update, delete)
};

// The provider of a dataset chain: reads the query's rows for the cache and
// turns cached changes into INSERT, UPDATE and DELETE statements on the
// query's table, every value bound as a parameter.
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
    // and fetchBlob reads one when it is needed.
    void fetch(std::shared_ptr<const RowLayout>& layout, std::vector<Row>& rows);

    QVariant fetchBlob(const RowLayout& layout, const Row& original, int column);

    // The statement and values for one change; empty text when there is
    // nothing to send (an update that changes no column).
    struct Statement {
        QString sql;
        QVariantList values;
        // The row is found by its key: the statement returns the key of the
        // row it changed, null when there was none.
        bool returnsKey = false;
        // The column each value is for.
        QStringList columns;
    };
    Statement statementFor(const RowLayout& layout, const RowChange& change) const;

    // Sends one change inside the caller's transaction; throws on failure.
    void apply(const RowLayout& layout, const RowChange& change);

    // Updates of whole runs of rows travel together, many in one statement:
    // key-only updates of plain columns. Changes whose statements have the
    // same text can share a batch.
    bool canBatch(const RowLayout& layout, const RowChange& change, const Statement& statement) const;
    // Sends the statements in one round trip; all of them or none take
    // effect. Throws when one fails or finds no row.
    void applyBatch(const std::vector<Statement>& statements);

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

private:
    struct TableInfo {
        QSet<QString> columns;
        QSet<QString> blobs;
        QHash<QString, QString> types; // SQL type of each column, as declared
    };
    const TableInfo& tableInfo() const;
    bool updatable(const RowLayout& layout, int column) const;
    QString whereClause(const RowLayout& layout, const Row& original, QVariantList& values,
                        QStringList* columns = nullptr) const;

    SqlDataSet* m_query;
    UpdateMode m_mode;
    QStringList m_keys;
    mutable std::shared_ptr<TableInfo> m_tableInfo;
    mutable QString m_tableInfoTable;
    mutable QString m_tableInfoDatabase;
    mutable QString m_parsedText;
    mutable QString m_parsedTable;
};
