#include "DataSetProvider.h"

#include "RowFetcher.h"
#include "SelectText.h"
#include "SqlConnection.h"
#include "StatementBuilder.h"
#include "TableMetadata.h"
#include "UpdateBatch.h"
#include "data/firebird/FbStatement.h"

DataSetProvider::DataSetProvider(const QString& objectName, SqlDataSet* query, UpdateMode mode,
                                 const QStringList& keyColumns, QObject* parent)
    : QObject(parent), m_query(query), m_mode(mode), m_keys(keyColumns)
{
    setObjectName(objectName);
    for (QString& k : m_keys)
        k = k.toUpper();
}

QStringList DataSetProvider::rowKeys() const
{
    return m_mode == UpdateMode::KeyOnly ? m_keys : QStringList();
}

QString DataSetProvider::tableName() const
{
    // Parsed once per command text: every statement of an apply asks.
    if (m_parsedText != m_query->commandText() || m_parsedTable.isNull()) {
        m_parsedText = m_query->commandText();
        m_parsedTable = SelectText::parse(m_parsedText).table;
        if (m_parsedTable.isNull())
            m_parsedTable = QStringLiteral("");
    }
    return m_parsedTable;
}

const TableMetadata& DataSetProvider::table() const
{
    SqlConnection& connection = *m_query->connection();
    const QString name = tableName();
    if (!m_table || m_table->table() != name || m_table->database() != connection.database())
        m_table = TableMetadata::of(connection, name);
    return *m_table;
}

void DataSetProvider::fetch(std::shared_ptr<const RowLayout>& layout, std::vector<Row>& rows,
                            std::vector<qint64>& versions)
{
    const QStringList keys = rowKeys();
    // Without a key a deferred blob could not be found again, nor a row by
    // its version: no need to ask the catalogue about the table.
    const TableMetadata* metadata = keys.isEmpty() ? nullptr : &table();
    RowFetcher(*m_query->connection(), keys)
        .fetch(m_query->commandText(), m_query->params(), metadata, layout, rows, &versions);
    m_rowsRead = int(rows.size());
}

void DataSetProvider::refresh(std::shared_ptr<const RowLayout>& layout, std::vector<Row>& rows,
                              std::vector<qint64>& versions)
{
    const QStringList keys = rowKeys();
    const TableMetadata* metadata = keys.isEmpty() ? nullptr : &table();
    m_rowsRead = RowFetcher(*m_query->connection(), keys)
                     .refresh(m_query->commandText(), m_query->params(), metadata, layout, rows, versions);
}

QStringList DataSetProvider::orderColumns() const
{
    const QStringList keys = rowKeys();
    if (keys.isEmpty())
        return {};
    return RowFetcher(*m_query->connection(), keys).orderColumns(m_query->commandText(), &table());
}

QVariant DataSetProvider::fetchBlob(const RowLayout& layout, const Row& original, int column)
{
    return RowFetcher(*m_query->connection(), m_keys).fetchBlob(tableName(), layout, original, column);
}

void DataSetProvider::setLinkedColumns(const QList<QStringList>& groups)
{
    m_linked = groups;
    for (QStringList& group : m_linked)
        for (QString& column : group)
            column = column.toUpper();
}

ChangeStatement DataSetProvider::statementFor(const RowLayout& layout, const RowChange& change) const
{
    return StatementBuilder(table(), rowKeys(), m_linked).statementFor(layout, change);
}

void DataSetProvider::apply(const RowLayout& layout, const RowChange& change)
{
    SqlConnection* c = m_query->connection();
    if (atomic(change))
        beforeApply(*c, layout, change);
    const ChangeStatement s = statementFor(layout, change);
    if (s.sql.isEmpty())
        return;
    bool found = true;
    if (change.kind == RowChange::Insert) {
        c->run(s.sql, s.values);
    } else if (s.returnsKey) {
        // The row's key comes back in the same round trip: null when the
        // statement found no row.
        FbResultSet returned = c->select(s.sql, s.values);
        found = returned.next() && !returned.isNull(0);
    } else {
        c->run(s.sql, s.values);
        found = c->statement(s.sql).affectedRows() > 0;
    }
    if (found)
        return;
    // Not found as it was read: still there means another workstation changed it.
    if (s.checksVersion) {
        const ChangeStatement lookup = StatementBuilder(table(), rowKeys()).rowLookup(layout, change);
        if (!c->scalar(lookup.sql, lookup.values).isNull())
            throw RowChangedElsewhere(change.kind == RowChange::Delete);
    }
    throw ChangeStatement::rowNotFound();
}

bool DataSetProvider::canBatch(const RowChange& change, const ChangeStatement& statement) const
{
    return change.kind == RowChange::Update && !atomic(change) && UpdateBatch::carries(table(), statement);
}

void DataSetProvider::applyBatch(const UpdateBatch& batch)
{
    batch.send(*m_query->connection(), table());
}
