#include "DataSetParts.h"

#include "SelectText.h"

#include <QMutex>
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

QHash<QString, std::shared_ptr<void>>& tableCache()
{
    static QHash<QString, std::shared_ptr<void>> cache;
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
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        c.kind = ColumnKind::Float;
        c.scale = field.precision() > 0 ? field.precision() : -1;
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

// A column's declared type, as an EXECUTE BLOCK parameter is declared.
QString sqlType(int type, int scale, int precision, int length)
{
    const auto numeric = [&](const char* plain) {
        return scale < 0 ? QStringLiteral("NUMERIC(%1,%2)").arg(precision > 0 ? precision : 18).arg(-scale)
                         : QString::fromLatin1(plain);
    };
    switch (type) {
    case 7:
        return numeric("SMALLINT");
    case 8:
        return numeric("INTEGER");
    case 16:
        return numeric("BIGINT");
    case 10:
        return QStringLiteral("FLOAT");
    case 27:
        return QStringLiteral("DOUBLE PRECISION");
    case 12:
        return QStringLiteral("DATE");
    case 13:
        return QStringLiteral("TIME");
    case 35:
        return QStringLiteral("TIMESTAMP");
    case 14:
        return QStringLiteral("CHAR(%1)").arg(length);
    case 37:
        return QStringLiteral("VARCHAR(%1)").arg(length);
    case 23:
        return QStringLiteral("BOOLEAN");
    default:
        return QString();
    }
}

QVariant bindValue(const ColumnInfo& c, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        switch (c.kind) {
        case ColumnKind::Integer:
            return QVariant(QMetaType::fromType<int>());
        case ColumnKind::Float:
            return QVariant(QMetaType::fromType<double>());
        case ColumnKind::DateTime:
            return QVariant(QMetaType::fromType<QDateTime>());
        default:
            return QVariant(QMetaType::fromType<QString>());
        }
    }
    return v;
}

} // namespace

SqlDataSet::SqlDataSet(const QString& objectName, SqlConnection* connection, const QString& commandText,
                       QObject* parent)
    : QObject(parent), m_connection(connection), m_commandText(commandText)
{
    setObjectName(objectName);
}

void SqlDataSet::setCommandText(const QString& text, const QVariantList& params)
{
    if (m_locked)
        throw DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_commandText = text;
    m_params = params;
}

DataSetProvider::DataSetProvider(const QString& objectName, SqlDataSet* query, UpdateMode mode,
                                 const QStringList& keyColumns, QObject* parent)
    : QObject(parent), m_query(query), m_mode(mode), m_keys(keyColumns)
{
    setObjectName(objectName);
    for (QString& k : m_keys)
        k = k.toUpper();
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

const DataSetProvider::TableInfo& DataSetProvider::tableInfo() const
{
    const QString table = tableName();
    if (m_tableInfo && m_tableInfoTable == table && m_tableInfoDatabase == m_query->connection()->database())
        return *m_tableInfo;
    const QString key = m_query->connection()->database() + QLatin1Char('\n') + table;
    auto& cache = tableCache();
    auto found = cache.find(key);
    if (found == cache.end()) {
        auto info = std::make_shared<TableInfo>();
        if (!table.isEmpty()) {
            SqlConnection* c = m_query->connection();
            c->inTransaction([&] {
                QSqlQuery q = c->prepare(QStringLiteral(
                    "select trim(rf.rdb$field_name), f.rdb$field_type, f.rdb$field_scale, "
                    "f.rdb$field_precision, f.rdb$character_length from rdb$relation_fields rf "
                    "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                    "where rf.rdb$relation_name = ?"));
                SqlConnection::exec(q, {table});
                while (q.next()) {
                    const QString name = q.value(0).toString();
                    info->columns.insert(name);
                    const QString type = sqlType(q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                                                 q.value(4).toInt());
                    if (q.value(1).toInt() == 261)
                        info->blobs.insert(name);
                    else if (!type.isEmpty())
                        info->types.insert(name, type);
                }
            });
        }
        found = cache.insert(key, info);
    }
    m_tableInfo = std::static_pointer_cast<TableInfo>(found.value());
    m_tableInfoTable = table;
    m_tableInfoDatabase = m_query->connection()->database();
    return *m_tableInfo;
}

void DataSetProvider::fetch(std::shared_ptr<const RowLayout>& layout, std::vector<Row>& rows)
{
    SqlConnection* connection = m_query->connection();
    const QString text = m_query->commandText();
    if (text.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("No SQL statement available"));

    // Blobs are read per row by the driver, several round trips each; with
    // a key to find the row again they are read only when needed.
    QString sql = text;
    QSet<int> deferred;
    if (m_mode == UpdateMode::KeyOnly && !m_keys.isEmpty()) {
        const SelectText select = SelectText::parse(text);
        if (select.valid && !select.table.isEmpty()) {
            const TableInfo& info = tableInfo();
            if (!info.blobs.isEmpty()) {
                QStringList items;
                for (int i = 0; i < select.items.size(); ++i) {
                    const auto& item = select.items.at(i);
                    if (info.blobs.contains(item.name)) {
                        items
                            << QStringLiteral("IIF(%1 IS NULL, 0, 1) AS %2").arg(item.expression, item.name);
                        deferred.insert(i);
                    } else {
                        items << item.expression;
                    }
                }
                if (!deferred.isEmpty())
                    sql = select.build(items);
            }
        }
    }

    const QString cacheKey = connection->database() + QLatin1Char('\n') + sql;
    rows.clear();
    connection->inTransaction([&] {
        QSqlQuery q = connection->prepare(sql);
        SqlConnection::exec(q, m_query->params());
        auto cached = layoutCache().value(cacheKey);
        if (!cached) {
            const QSqlRecord record = q.record();
            std::vector<ColumnInfo> columns;
            for (int i = 0; i < record.count(); ++i) {
                ColumnInfo c = columnFrom(record.field(i));
                if (deferred.contains(i)) {
                    c.kind = ColumnKind::Blob;
                    c.deferred = true;
                    c.required = false;
                }
                columns.push_back(c);
            }
            cached = std::make_shared<const RowLayout>(std::move(columns));
            layoutCache().insert(cacheKey, cached);
        }
        layout = cached;
        const int n = layout->count();
        std::vector<QVariant> values(static_cast<size_t>(n));
        std::vector<int> deferredColumns(deferred.begin(), deferred.end());
        while (q.next()) {
            for (int i = 0; i < n; ++i)
                values[size_t(i)] = q.value(i);
            bool hasBlob[64] = {};
            for (size_t k = 0; k < deferredColumns.size() && k < 64; ++k) {
                const int c = deferredColumns[k];
                hasBlob[k] = values[size_t(c)].toInt() == 1;
                values[size_t(c)] = QVariant();
            }
            Row row = Row::fromValues(*layout, values);
            for (size_t k = 0; k < deferredColumns.size() && k < 64; ++k)
                if (hasBlob[k])
                    row.setDeferred(*layout, deferredColumns[k]);
            rows.push_back(std::move(row));
        }
    });
}

QVariant DataSetProvider::fetchBlob(const RowLayout& layout, const Row& original, int column)
{
    QVariantList values;
    QStringList conditions;
    for (const QString& key : m_keys) {
        const int k = layout.indexOf(key);
        if (k < 0)
            throw DataSetError(QStringLiteral("Field '%1' not found").arg(key));
        conditions << QStringLiteral("%1 = ?").arg(key);
        values << original.value(layout, k);
    }
    const QString sql =
        QStringLiteral("select %1 from %2 where %3")
            .arg(layout.column(column).name, tableName(), conditions.join(QStringLiteral(" and ")));
    const QVariant v = m_query->connection()->scalar(sql, values);
    return toColumnValue(layout.column(column), v);
}

bool DataSetProvider::updatable(const RowLayout& layout, int column) const
{
    const ColumnInfo& c = layout.column(column);
    return tableInfo().columns.contains(c.name);
}

QString DataSetProvider::whereClause(const RowLayout& layout, const Row& original, QVariantList& values,
                                     QStringList* columns) const
{
    QStringList conditions;
    const auto add = [&](int column) {
        const ColumnInfo& c = layout.column(column);
        if (original.isNull(layout, column)) {
            conditions << QStringLiteral("%1 IS NULL").arg(c.name);
        } else {
            conditions << QStringLiteral("%1 = ?").arg(c.name);
            values << original.value(layout, column);
            if (columns)
                *columns << c.name;
        }
    };
    if (m_mode == UpdateMode::KeyOnly && !m_keys.isEmpty()) {
        for (const QString& key : m_keys) {
            const int k = layout.indexOf(key);
            if (k < 0)
                throw DataSetError(QStringLiteral("Field '%1' not found").arg(key));
            add(k);
        }
    } else {
        for (int i = 0; i < layout.count(); ++i)
            if (updatable(layout, i) && layout.column(i).kind != ColumnKind::Blob)
                add(i);
    }
    if (conditions.isEmpty())
        throw DataSetError(QStringLiteral("Unable to find record. No key specified"));
    return conditions.join(QStringLiteral(" and "));
}

DataSetProvider::Statement DataSetProvider::statementFor(const RowLayout& layout,
                                                         const RowChange& change) const
{
    Statement s;
    const QString table = tableName();
    if (table.isEmpty())
        throw DataSetError(QStringLiteral("Unable to resolve the table of the update"));
    switch (change.kind) {
    case RowChange::Insert: {
        QStringList names, marks;
        for (int i = 0; i < layout.count(); ++i) {
            if (!updatable(layout, i) || change.row.isNull(layout, i))
                continue;
            names << layout.column(i).name;
            marks << QStringLiteral("?");
            s.values << bindValue(layout.column(i), change.row.value(layout, i));
            s.columns << layout.column(i).name;
        }
        if (names.isEmpty())
            return s;
        s.sql = QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        break;
    }
    case RowChange::Update: {
        QStringList sets;
        for (int i = 0; i < layout.count(); ++i) {
            if (!updatable(layout, i) || change.row.isDeferred(layout, i))
                continue;
            if (change.row.sameValue(layout, i, change.original))
                continue;
            sets << QStringLiteral("%1 = ?").arg(layout.column(i).name);
            s.values << bindValue(layout.column(i), change.row.value(layout, i));
            s.columns << layout.column(i).name;
        }
        if (sets.isEmpty())
            return s;
        const QString where = whereClause(layout, change.original, s.values, &s.columns);
        s.sql =
            QStringLiteral("update %1 set %2 where %3").arg(table, sets.join(QStringLiteral(", ")), where);
        break;
    }
    case RowChange::Delete:
        s.sql = QStringLiteral("delete from %1 where %2")
                    .arg(table, whereClause(layout, change.original, s.values, &s.columns));
        break;
    }
    // Asking the server how many rows a statement touched costs a round trip
    // of its own; a key-only statement returns the key in the same one.
    if (change.kind != RowChange::Insert && m_mode == UpdateMode::KeyOnly && !m_keys.isEmpty()) {
        s.sql += QStringLiteral(" returning ") + m_keys.first();
        s.returnsKey = true;
    }
    return s;
}

void DataSetProvider::apply(const RowLayout& layout, const RowChange& change)
{
    SqlConnection* c = m_query->connection();
    if (atomic(change))
        beforeApply(*c, layout, change);
    const Statement s = statementFor(layout, change);
    if (s.sql.isEmpty())
        return;
    QSqlQuery& q = c->cachedPrepare(s.sql);
    SqlConnection::exec(q, s.values);
    const bool found = change.kind == RowChange::Insert ||
                       (s.returnsKey ? q.next() && !q.value(0).isNull() : q.numRowsAffected() > 0);
    if (!found)
        throw DatabaseError(QStringLiteral("Record not found or changed by another user"),
                            QStringLiteral("EDatabaseError"));
}

bool DataSetProvider::canBatch(const RowLayout& layout, const RowChange& change,
                               const Statement& statement) const
{
    if (change.kind != RowChange::Update || !statement.returnsKey || atomic(change))
        return false;
    const TableInfo& info = tableInfo();
    for (const QString& column : statement.columns)
        if (!info.types.contains(column))
            return false;
    Q_UNUSED(layout);
    return true;
}

void DataSetProvider::applyBatch(const std::vector<Statement>& statements)
{
    const TableInfo& info = tableInfo();
    QStringList parameters;
    QString body;
    QVariantList values;
    int p = 0;
    for (const Statement& s : statements) {
        // The statement without its "returning": the block counts the rows.
        QString sql = s.sql.left(s.sql.lastIndexOf(QStringLiteral(" returning ")));
        QString text;
        int column = 0;
        for (QChar ch : sql) {
            if (ch == QLatin1Char('?')) {
                parameters
                    << QStringLiteral("P%1 %2 = ?").arg(p).arg(info.types.value(s.columns.at(column++)));
                text += QStringLiteral(":P%1").arg(p++);
            } else {
                text += ch;
            }
        }
        body += text + QStringLiteral("; N = N + ROW_COUNT;\n");
        values += s.values;
    }
    // Selectable (it suspends): the driver hands the count over only so.
    const QString block =
        QStringLiteral("execute block (%1) returns (N integer) as begin\nN = 0;\n%2suspend;\nend")
            .arg(parameters.join(QStringLiteral(", ")), body);
    SqlConnection* c = m_query->connection();
    QSqlQuery& q = c->cachedPrepare(block);
    SqlConnection::exec(q, values);
    if (!q.next() || q.value(0).toInt() != int(statements.size()))
        throw DatabaseError(QStringLiteral("Record not found or changed by another user"),
                            QStringLiteral("EDatabaseError"));
}
