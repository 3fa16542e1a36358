/*
 * Reads a query's rows into the cached-dataset form. plan works out, once per database, table,
 * keys and text, the select actually sent and its versioned form. read runs that select, turning
 * each result row into a Row through RowReader and a layout shared per database and select text.
 * refresh keeps earlier rows through DeltaRefresh when their versions line up, else reads
 * everything. fetchBlob later reads one deferred blob by its row's key.
 */
#include "RowFetcher.h"

#include "DeltaRefresh.h"
#include "SelectText.h"
#include "SqlConnection.h"
#include "TableMetadata.h"
#include "VersionedSelect.h"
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
    // Nothing in this file removes entries, so a layout lives as long as the program.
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
        // A character column whose character set id is 1 is kept as bytes, not text.
        c.kind = f.charSet == 1 ? ColumnKind::Bytes : ColumnKind::Text;
        c.size = f.length;
        break;
    case FbType::Smallint:
    case FbType::Integer:
    case FbType::Bigint:
        // A scaled integer is an exact decimal; its declared digits are read from the table's
        // catalogue only when the column names a table and field.
        if (f.isExactDecimal()) {
            c.kind = ColumnKind::Decimal;
            c.scale = f.scale;
            if (!f.relation.isEmpty() && !f.name.isEmpty())
                c.size = TableMetadata::of(connection, f.relation)->precision(f.name);
        } else {
            // Plain integers: smallint 4, integer 9, bigint 18 digits.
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
        // Only text blobs become Blob; binary blobs are kept as bytes.
        c.kind = f.isTextBlob() ? ColumnKind::Blob : ColumnKind::Bytes;
        break;
    case FbType::Boolean:
        // A boolean is held as a one-digit integer.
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
    // Without a parsable select naming a table that has blobs, the select is sent unchanged.
    const SelectText select = SelectText::parse(sql);
    if (!select.valid || select.table.isEmpty() || !table.hasBlobs())
        return sql;
    QStringList items;
    for (int i = 0; i < select.items.size(); ++i) {
        const SelectText::Item& item = select.items.at(i);
        if (table.isBlob(item.name)) {
            // The blob is replaced by a flag, 0 for null and 1 otherwise, under the blob's own
            // name so the layout's column names stay the same.
            items << QStringLiteral("IIF(%1 IS NULL, 0, 1) AS %2").arg(item.expression, item.name);
            deferred.push_back(i);
        } else {
            items << item.expression;
        }
    }
    // If no select item turned out to be a blob, the original text is kept rather than a rebuilt
    // one.
    return deferred.empty() ? sql : select.build(items);
}

// The layout of the first `count` columns of a result.
std::shared_ptr<const RowLayout> layoutOf(const std::vector<FbColumn>& described, size_t count,
                                          SqlConnection& connection, const std::vector<int>& deferred)
{
    std::vector<ColumnInfo> columns;
    columns.reserve(count);
    for (size_t i = 0; i < count; ++i)
        columns.push_back(columnFrom(described[i], connection));
    // Deferred columns are marked as blobs that may be null whatever the flag column was described
    // as, since the real value is not read here.
    for (int i : deferred) {
        ColumnInfo& c = columns[size_t(i)];
        c.kind = ColumnKind::Blob;
        c.deferred = true;
        c.required = false;
    }
    return std::make_shared<const RowLayout>(std::move(columns));
}

} // namespace

RowReader::RowReader(const RowLayout& layout, const std::vector<FbColumn>& described)
    : m_layout(layout), m_readers(size_t(layout.count()), Reader::Value), m_builder(layout)
{
    for (int i = 0; i < layout.count(); ++i) {
        const FbColumn& f = described[size_t(i)];
        const ColumnInfo& c = layout.column(i);
        Reader& r = m_readers[size_t(i)];
        // The deferred flag is checked first; character columns of character set id 1, fixed char,
        // booleans, dates and blobs all fall through to the general Value reader.
        if (c.deferred)
            r = Reader::Deferred;
        else if (c.kind == ColumnKind::Text && f.type == FbType::Varchar && f.charSet != 1)
            r = Reader::Text;
        else if (c.kind == ColumnKind::Integer && !f.isExactDecimal() && f.type != FbType::Boolean)
            r = Reader::Integer;
        else if (c.kind == ColumnKind::Decimal)
            r = Reader::Decimal;
        else if (c.kind == ColumnKind::Float)
            r = Reader::Double;
    }
}

Row RowReader::read(const FbResultSet& r)
{
    m_builder.start();
    const int n = m_layout.count();
    for (int i = 0; i < n; ++i) {
        // A null column gets no builder call, so the state set by start stands for it.
        if (r.isNull(i))
            continue;
        switch (m_readers[size_t(i)]) {
        case Reader::Text:
            m_builder.setText(i, r.varcharView(i));
            break;
        case Reader::Integer:
            m_builder.setFixed(i, r.toInt64(i));
            break;
        case Reader::Decimal:
            m_builder.setDecimal(i, r.toDecimal(i));
            break;
        case Reader::Double:
            m_builder.setDouble(i, r.toDouble(i));
            break;
        case Reader::Deferred:
            // Only a flag of 1 marks the blob as holding a value; 0 leaves the column as a null
            // would.
            if (r.toInt64(i) == 1)
                m_builder.setDeferred(i);
            break;
        case Reader::Value:
            m_builder.setValue(i, r.value(i));
            break;
        }
    }
    return m_builder.finish();
}

RowFetcher::RowFetcher(SqlConnection& connection, const QStringList& keyColumns)
    : m_connection(connection), m_keys(keyColumns)
{
}

std::shared_ptr<const RowFetcher::Plan> RowFetcher::plan(const QString& sql, const TableMetadata* table) const
{
    // The plans cache is a function static shared by every fetcher, so two fetchers on the same
    // database, table, keys and text share one plan.
    if (sql.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("No SQL statement available"));
    // Parsing the select costs more than a dependent list's whole read, and
    // the lists are reopened on every move: a text's plan is worked out once
    // per database, table and key.
    static QHash<QString, std::shared_ptr<const Plan>> plans;
    // Newlines separate the parts of the cache key, so for example a different key list or another
    // database gives another plan.
    const QString key = m_connection.database() + QLatin1Char('\n') + (table ? table->table() : QString()) +
                        QLatin1Char('\n') + m_keys.join(QLatin1Char(',')) + QLatin1Char('\n') + sql;
    auto found = plans.constFind(key);
    if (found != plans.constEnd())
        return found.value();
    auto p = std::make_shared<Plan>();
    // Blobs are deferred only with both table metadata and key columns, because fetchBlob finds a
    // row again by its keys.
    p->select = table && !m_keys.isEmpty() ? deferringBlobs(sql, *table, p->deferred) : sql;
    // The versioned form is derived from both the original text and the select as sent.
    if (table)
        p->versioned = VersionedSelect::of(sql, p->select, m_keys, *table);
    plans.insert(key, p);
    return p;
}

bool RowFetcher::versioned(const QString& sql, const TableMetadata* table) const
{
    return plan(sql, table)->versioned.has_value();
}

QStringList RowFetcher::orderColumns(const QString& sql, const TableMetadata* table) const
{
    const std::shared_ptr<const Plan> p = plan(sql, table);
    return p->versioned ? p->versioned->orderColumns : QStringList();
}

void RowFetcher::fetch(const QString& sql, const QVariantList& params, const TableMetadata* table,
                       std::shared_ptr<const RowLayout>& layout, std::vector<Row>& rows,
                       std::vector<qint64>* versions) const
{
    const std::shared_ptr<const Plan> planned = plan(sql, table);
    const Plan& p = *planned;
    read(p, params, layout, rows, versions);
}

void RowFetcher::read(const Plan& p, const QVariantList& params, std::shared_ptr<const RowLayout>& layout,
                      std::vector<Row>& rows, std::vector<qint64>* versions) const
{
    // When versions are asked for but the plan has no versioned form, versions is only cleared and
    // stays empty.
    const bool withVersions = versions && p.versioned;
    const QString select = withVersions ? p.versioned->rows : p.select;
    // The layout is cached under the plain select even for a versioned read; excluding the
    // trailing version column keeps both reads on one layout object.
    const QString cacheKey = m_connection.database() + QLatin1Char('\n') + p.select;
    rows.clear();
    if (versions)
        versions->clear();
    m_connection.reading([&] {
        FbResultSet r = m_connection.select(select, params);
        const std::vector<FbColumn>& described = m_connection.statement(select).columns();
        // The version, when asked for, is one more column after the select's own.
        const size_t count = described.size() - (withVersions ? 1 : 0);
        // The first read of a text builds the layout from the statement's description; later reads
        // reuse it so bound fields stay valid.
        auto cached = layoutCache().value(cacheKey);
        if (!cached) {
            cached = layoutOf(described, count, m_connection, p.deferred);
            layoutCache().insert(cacheKey, cached);
        }
        layout = cached;
        RowReader reader(*layout, r.columns());
        // The version sits right after the layout's columns: with five select columns the result
        // has six and the version is read at index 5.
        const int version = int(count);
        try {
            while (r.next()) {
                rows.push_back(reader.read(r));
                if (withVersions)
                    versions->push_back(r.toInt64(version));
            }
        } catch (const FbError& e) {
            throw SqlConnection::translate(e);
        }
    });
}

int RowFetcher::refresh(const QString& sql, const QVariantList& params, const TableMetadata* table,
                        std::shared_ptr<const RowLayout>& layout, std::vector<Row>& rows,
                        std::vector<qint64>& versions) const
{
    const std::shared_ptr<const Plan> planned = plan(sql, table);
    const Plan& p = *planned;
    // Only a versioned plan with a layout and a version for every one of a non-empty set of rows
    // is refreshed by difference; a first open, with no rows yet, always reads in full.
    const bool known = p.versioned && layout && versions.size() == rows.size() && !rows.empty();
    if (!known) {
        read(p, params, layout, rows, &versions);
        return int(rows.size());
    }
    int fetched = 0;
    // Both reads see the database at one moment.
    m_connection.reading(
        [&] {
            DeltaRefresh delta(m_connection, *layout, *p.versioned, m_keys);
            // When DeltaRefresh declines, the full read runs inside the same snapshot transaction.
            if (delta.run(params, rows, versions)) {
                fetched = delta.fetched();
            } else {
                read(p, params, layout, rows, &versions);
                fetched = int(rows.size());
            }
        },
        FbTransaction::Mode::Snapshot);
    return fetched;
}

QVariant RowFetcher::fetchBlob(const QString& table, const RowLayout& layout, const Row& row,
                               int column) const
{
    // Every key column must be in the layout, else the read fails before any query is sent.
    QVariantList values;
    QStringList conditions;
    for (const QString& key : m_keys) {
        const int k = layout.indexOf(key);
        if (k < 0)
            throw DataSetError(QStringLiteral("Field '%1' not found").arg(key));
        conditions << QStringLiteral("%1 = ?").arg(key);
        values << row.value(layout, k);
    }
    // The key conditions are joined with and, e.g. select NOTES from T where A = ? and B = ?, with
    // values bound in key order.
    const QString sql = QStringLiteral("select %1 from %2 where %3")
                            .arg(layout.column(column).name, table, conditions.join(QStringLiteral(" and ")));
    // The scalar is converted to the column's form, as a row read would hold it.
    return toColumnValue(layout.column(column), m_connection.scalar(sql, values));
}
