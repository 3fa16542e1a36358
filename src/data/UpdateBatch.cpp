#include "UpdateBatch.h"

#include "SqlConnection.h"
#include "TableMetadata.h"
#include "data/firebird/FbError.h"

namespace {

// What a statement adds to the block besides its text.
constexpr size_t kStatementOverhead = 32;

// How the block declares the parameter of a column: as the table declares
// it; the record version a row was read with is a BIGINT.
QString parameterType(const TableMetadata& table, const QString& column)
{
    if (column == QLatin1String("RDB$RECORD_VERSION"))
        return QStringLiteral("BIGINT");
    return table.declaredType(column);
}

} // namespace

UpdateBatch::UpdateBatch(ChangeStatement first)
{
    m_text = size_t(first.sql.size()) + kStatementOverhead;
    m_statements.push_back(std::move(first));
}

bool UpdateBatch::carries(const TableMetadata& table, const ChangeStatement& statement)
{
    if (!statement.returnsKey)
        return false;
    for (const QString& column : statement.columns)
        if (parameterType(table, column).isEmpty())
            return false;
    return true;
}

bool UpdateBatch::full() const
{
    return m_statements.size() >= MaxRows || m_text >= MaxText;
}

bool UpdateBatch::add(ChangeStatement statement)
{
    if (statement.sql != m_statements.front().sql)
        return false;
    m_text += size_t(statement.sql.size()) + kStatementOverhead;
    m_statements.push_back(std::move(statement));
    return true;
}

void UpdateBatch::send(SqlConnection& connection, const TableMetadata& table) const
{
    QStringList parameters;
    QString body;
    QVariantList values;
    int p = 0;
    for (const ChangeStatement& s : m_statements) {
        // The statement without its "returning": the block counts the rows.
        const QString sql = s.sql.left(s.sql.lastIndexOf(QStringLiteral(" returning ")));
        QString text;
        int column = 0;
        for (QChar ch : sql) {
            if (ch == QLatin1Char('?')) {
                parameters
                    << QStringLiteral("P%1 %2 = ?").arg(p).arg(parameterType(table, s.columns.at(column++)));
                text += QStringLiteral(":P%1").arg(p++);
            } else {
                text += ch;
            }
        }
        body += text + QStringLiteral("; N = N + ROW_COUNT;\n");
        values += s.values;
    }
    // Selectable (it suspends): the count comes back as its one row.
    const QString block =
        QStringLiteral("execute block (%1) returns (N integer) as begin\nN = 0;\n%2suspend;\nend")
            .arg(parameters.join(QStringLiteral(", ")), body);
    FbResultSet counted = connection.select(block, values);
    bool found = false;
    try {
        found = counted.next() && counted.toInt64(0) == qint64(m_statements.size());
    } catch (const FbError& e) {
        throw SqlConnection::translate(e);
    }
    if (!found)
        throw ChangeStatement::rowNotFound();
}
