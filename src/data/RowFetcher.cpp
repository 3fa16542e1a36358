#include "RowFetcher.h"

#include "SelectText.h"
#include "SqlConnection.h"
#include "TableMetadata.h"
#include "platform/AppError.h"

#include <QHash>
#include <QSqlField>
#include <QSqlRecord>

namespace {

// Column metadata per connection and command text: asking the driver costs a
// catalogue query per decimal column, so it is asked once.
QHash<QString, std::shared_ptr<const RowLayout>>& layoutCache()
{
    static QHash<QString, std::shared_ptr<const RowLayout>> cache;
    return cache;
}

ColumnInfo columnFrom(const QSqlField& field)
{
    ColumnInfo c;
    c.name = field.name().toUpper();
    c.required = field.requiredStatus() == QSqlField::Required;
    switch (field.metaType().id()) {
    case QMetaType::QString:
        c.kind = ColumnKind::Text;
        c.size = field.length() > 0 ? field.length() / 4 : 0; // UTF-8 connection: 4 bytes a character
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        c.kind = ColumnKind::Integer;
        // The driver gives the storage's bytes: the digits it always holds.
        c.size = field.length() <= 2 ? 4 : (field.length() <= 4 ? 9 : 18);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        c.kind = ColumnKind::Float;
        c.scale = field.precision() > 0 ? field.precision() : -1;
        // An exact decimal's length is its declared precision, read from the
        // catalogue; for a column the catalogue does not hold (an expression)
        // the driver leaves the storage's bytes, 2, 4 or 8, and the precision
        // stays unknown.
        if (c.scale >= 0 && field.length() > c.scale && field.length() != 2 && field.length() != 4 &&
            field.length() != 8)
            c.size = int(field.length());
        break;
    case QMetaType::QDateTime:
        c.kind = ColumnKind::DateTime;
        break;
    case QMetaType::QDate:
        c.kind = ColumnKind::Date;
        break;
    case QMetaType::QTime:
        c.kind = ColumnKind::Time;
        break;
    case QMetaType::QByteArray:
        c.kind = ColumnKind::Blob; // every blob of the system holds text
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

std::shared_ptr<const RowLayout> layoutOf(const QSqlRecord& record, const std::vector<int>& deferred)
{
    std::vector<ColumnInfo> columns;
    columns.reserve(size_t(record.count()));
    for (int i = 0; i < record.count(); ++i)
        columns.push_back(columnFrom(record.field(i)));
    for (int i : deferred) {
        ColumnInfo& c = columns[size_t(i)];
        c.kind = ColumnKind::Blob;
        c.deferred = true;
        c.required = false;
    }
    return std::make_shared<const RowLayout>(std::move(columns));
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
    m_connection.inTransaction([&] {
        QSqlQuery q = m_connection.prepare(select);
        SqlConnection::exec(q, params);
        auto cached = layoutCache().value(cacheKey);
        if (!cached) {
            cached = layoutOf(q.record(), deferred);
            layoutCache().insert(cacheKey, cached);
        }
        layout = cached;
        const int n = layout->count();
        std::vector<QVariant> values(static_cast<size_t>(n));
        std::vector<int> withValue;
        withValue.reserve(deferred.size());
        while (q.next()) {
            for (int i = 0; i < n; ++i)
                values[size_t(i)] = q.value(i);
            withValue.clear();
            for (int c : deferred) {
                if (values[size_t(c)].toInt() == 1)
                    withValue.push_back(c);
                values[size_t(c)] = QVariant();
            }
            Row row = Row::fromValues(*layout, values);
            for (int c : withValue)
                row.setDeferred(*layout, c);
            rows.push_back(std::move(row));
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
