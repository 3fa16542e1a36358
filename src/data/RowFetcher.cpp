#include "RowFetcher.h"

#include "SelectText.h"
#include "SqlConnection.h"
#include "TableMetadata.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "platform/AppError.h"

#include <QHash>

namespace {

// The layout of a command text's rows, per database: the same layout object
// for every read of a text, so the fields bound to a dataset stay valid
// across its re-reads.
QHash<QString, std::shared_ptr<const RowLayout>>& layoutCache()
{
    static QHash<QString, std::shared_ptr<const RowLayout>> cache;
    return cache;
}

// A result column as the cache keeps it. The prepare describes everything
// but an exact decimal's declared digits, which come from its table's
// catalogue entry (read once per table); an expression's stay unknown.
ColumnInfo columnFrom(const FbColumn& f, SqlConnection& connection)
{
    ColumnInfo c;
    c.name = f.alias.toUpper();
    c.required = !f.nullable;
    switch (f.type) {
    case FbType::Char:
    case FbType::Varchar:
        c.kind = f.charSet == 1 ? ColumnKind::Bytes : ColumnKind::Text;
        c.size = f.length;
        break;
    case FbType::Smallint:
    case FbType::Integer:
    case FbType::Bigint:
        if (f.isExactDecimal()) {
            c.kind = ColumnKind::Decimal;
            c.scale = f.scale;
            if (!f.relation.isEmpty() && !f.name.isEmpty())
                c.size = TableMetadata::of(connection, f.relation)->precision(f.name);
        } else {
            c.kind = ColumnKind::Integer;
            // The digits the storage always holds.
            c.size = f.type == FbType::Smallint ? 4 : (f.type == FbType::Integer ? 9 : 18);
        }
        break;
    case FbType::Float:
    case FbType::Double:
        c.kind = ColumnKind::Float;
        break;
    case FbType::Timestamp:
        c.kind = ColumnKind::DateTime;
        break;
    case FbType::Date:
        c.kind = ColumnKind::Date;
        break;
    case FbType::Time:
        c.kind = ColumnKind::Time;
        break;
    case FbType::Blob:
        c.kind = f.isTextBlob() ? ColumnKind::Blob : ColumnKind::Bytes;
        break;
    case FbType::Boolean:
        c.kind = ColumnKind::Integer;
        c.size = 1;
        break;
    default:
        c.kind = ColumnKind::Text;
    }
    return c;
}

// The select with each blob of the table replaced by whether it holds a
// value; deferred receives the positions of those columns.
QString deferringBlobs(const QString& sql, const TableMetadata& table, std::vector<int>& deferred)
{
    const SelectText select = SelectText::parse(sql);
    if (!select.valid || select.table.isEmpty() || !table.hasBlobs())
        return sql;
    QStringList items;
    for (int i = 0; i < select.items.size(); ++i) {
        const SelectText::Item& item = select.items.at(i);
        if (table.isBlob(item.name)) {
            items << QStringLiteral("IIF(%1 IS NULL, 0, 1) AS %2").arg(item.expression, item.name);
            deferred.push_back(i);
        } else {
            items << item.expression;
        }
    }
    return deferred.empty() ? sql : select.build(items);
}

std::shared_ptr<const RowLayout> layoutOf(const std::vector<FbColumn>& described, SqlConnection& connection,
                                          const std::vector<int>& deferred)
{
    std::vector<ColumnInfo> columns;
    columns.reserve(described.size());
    for (const FbColumn& f : described)
        columns.push_back(columnFrom(f, connection));
    for (int i : deferred) {
        ColumnInfo& c = columns[size_t(i)];
        c.kind = ColumnKind::Blob;
        c.deferred = true;
        c.required = false;
    }
    return std::make_shared<const RowLayout>(std::move(columns));
}

// How each column of a result goes into a row: the stored form read
// straight from the result where there is one.
enum class Reader { Text, Integer, Decimal, Double, Deferred, Value };

std::vector<Reader> readersOf(const RowLayout& layout, const std::vector<FbColumn>& described,
                              const std::vector<int>& deferred)
{
    std::vector<Reader> readers(described.size(), Reader::Value);
    for (size_t i = 0; i < described.size(); ++i) {
        const FbColumn& f = described[i];
        const ColumnInfo& c = layout.column(int(i));
        if (c.kind == ColumnKind::Text && f.type == FbType::Varchar && f.charSet != 1)
            readers[i] = Reader::Text;
        else if (c.kind == ColumnKind::Integer && !f.isExactDecimal() && f.type != FbType::Boolean)
            readers[i] = Reader::Integer;
        else if (c.kind == ColumnKind::Decimal)
            readers[i] = Reader::Decimal;
        else if (c.kind == ColumnKind::Float)
            readers[i] = Reader::Double;
    }
    for (int i : deferred)
        readers[size_t(i)] = Reader::Deferred;
    return readers;
}

} // namespace

RowFetcher::RowFetcher(SqlConnection& connection, const QStringList& keyColumns)
    : m_connection(connection), m_keys(keyColumns)
{
}

void RowFetcher::fetch(const QString& sql, const QVariantList& params, const TableMetadata* table,
                       std::shared_ptr<const RowLayout>& layout, std::vector<Row>& rows) const
{
    if (sql.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("No SQL statement available"));
    std::vector<int> deferred;
    const QString select = table && !m_keys.isEmpty() ? deferringBlobs(sql, *table, deferred) : sql;

    const QString cacheKey = m_connection.database() + QLatin1Char('\n') + select;
    rows.clear();
    m_connection.reading([&] {
        FbResultSet r = m_connection.select(select, params);
        auto cached = layoutCache().value(cacheKey);
        if (!cached) {
            cached = layoutOf(m_connection.statement(select).columns(), m_connection, deferred);
            layoutCache().insert(cacheKey, cached);
        }
        layout = cached;
        const int n = layout->count();
        const std::vector<Reader> readers = readersOf(*layout, r.columns(), deferred);
        RowBuilder builder(*layout);
        try {
            while (r.next()) {
                builder.start();
                for (int i = 0; i < n; ++i) {
                    if (r.isNull(i))
                        continue;
                    switch (readers[size_t(i)]) {
                    case Reader::Text:
                        builder.setText(i, r.varcharView(i));
                        break;
                    case Reader::Integer:
                        builder.setFixed(i, r.toInt64(i));
                        break;
                    case Reader::Decimal:
                        builder.setDecimal(i, r.toDecimal(i));
                        break;
                    case Reader::Double:
                        builder.setDouble(i, r.toDouble(i));
                        break;
                    case Reader::Deferred:
                        if (r.toInt64(i) == 1)
                            builder.setDeferred(i);
                        break;
                    case Reader::Value:
                        builder.setValue(i, r.value(i));
                        break;
                    }
                }
                rows.push_back(builder.finish());
            }
        } catch (const FbError& e) {
            throw SqlConnection::translate(e);
        }
    });
}

QVariant RowFetcher::fetchBlob(const QString& table, const RowLayout& layout, const Row& row,
                               int column) const
{
    QVariantList values;
    QStringList conditions;
    for (const QString& key : m_keys) {
        const int k = layout.indexOf(key);
        if (k < 0)
            throw DataSetError(QStringLiteral("Field '%1' not found").arg(key));
        conditions << QStringLiteral("%1 = ?").arg(key);
        values << row.value(layout, k);
    }
    const QString sql = QStringLiteral("select %1 from %2 where %3")
                            .arg(layout.column(column).name, table, conditions.join(QStringLiteral(" and ")));
    return toColumnValue(layout.column(column), m_connection.scalar(sql, values));
}
