#include "StatementBuilder.h"

#include "TableMetadata.h"
#include "platform/AppError.h"

namespace {

const QString kVersion = QStringLiteral("RDB$RECORD_VERSION");

} // namespace

StatementBuilder::StatementBuilder(const TableMetadata& table, const QStringList& keyColumns,
                                   const QList<QStringList>& linkedColumns)
    : m_table(table), m_keys(keyColumns), m_linked(linkedColumns)
{
}

bool StatementBuilder::updatable(const RowLayout& layout, int column) const
{
    return m_table.hasColumn(layout.column(column).name);
}

QString StatementBuilder::whereClause(const RowLayout& layout, const Row& original,
                                      ChangeStatement& statement) const
{
    QStringList conditions;
    const auto add = [&](int column) {
        const ColumnInfo& c = layout.column(column);
        if (original.isNull(layout, column)) {
            conditions << QStringLiteral("%1 IS NULL").arg(c.name);
        } else {
            conditions << QStringLiteral("%1 = ?").arg(c.name);
            statement.values << original.value(layout, column);
            statement.columns << c.name;
        }
    };
    if (!m_keys.isEmpty()) {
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

QString StatementBuilder::asRead(const RowLayout& layout, const RowChange& change, const QStringList& written,
                                 ChangeStatement& statement) const
{
    QString condition = QStringLiteral("%1 = ? or %1 = CURRENT_TRANSACTION").arg(kVersion);
    statement.values << change.version;
    statement.columns << kVersion;
    if (!written.isEmpty()) {
        QStringList guarded = written;
        for (const QStringList& group : m_linked) {
            bool touched = false;
            for (const QString& column : group)
                touched = touched || written.contains(column);
            if (!touched)
                continue;
            for (const QString& column : group)
                if (!guarded.contains(column) && layout.indexOf(column) >= 0 && m_table.hasColumn(column))
                    guarded << column;
        }
        // What was read of each written column; a blob never fetched cannot
        // be compared, and then only the version tells.
        QStringList same;
        QVariantList values;
        for (const QString& column : guarded) {
            const int i = layout.indexOf(column);
            if (change.original.isDeferred(layout, i)) {
                same.clear();
                break;
            }
            same << QStringLiteral("%1 is not distinct from ?").arg(column);
            values << change.original.value(layout, i);
        }
        if (!same.isEmpty()) {
            condition += QStringLiteral(" or (%1)").arg(same.join(QStringLiteral(" and ")));
            statement.values += values;
            for (const QString& column : guarded)
                statement.columns << column;
        }
    }
    statement.checksVersion = true;
    return QStringLiteral(" and (%1)").arg(condition);
}

ChangeStatement StatementBuilder::rowLookup(const RowLayout& layout, const RowChange& change) const
{
    ChangeStatement s;
    s.sql = QStringLiteral("select 1 from %1 where %2")
                .arg(m_table.table(), whereClause(layout, change.original, s));
    return s;
}

ChangeStatement StatementBuilder::statementFor(const RowLayout& layout, const RowChange& change) const
{
    ChangeStatement s;
    const QString& table = m_table.table();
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
            s.values << change.row.value(layout, i);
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
            s.values << change.row.value(layout, i);
            s.columns << layout.column(i).name;
        }
        if (sets.isEmpty())
            return s;
        const QStringList written = s.columns;
        QString where = whereClause(layout, change.original, s);
        if (change.version > 0 && !m_keys.isEmpty())
            where += asRead(layout, change, written, s);
        s.sql =
            QStringLiteral("update %1 set %2 where %3").arg(table, sets.join(QStringLiteral(", ")), where);
        break;
    }
    case RowChange::Delete: {
        QString where = whereClause(layout, change.original, s);
        if (change.version > 0 && !m_keys.isEmpty())
            where += asRead(layout, change, QStringList(), s);
        s.sql = QStringLiteral("delete from %1 where %2").arg(table, where);
        break;
    }
    }
    // Asking the server how many rows a statement touched costs a round trip
    // of its own; a statement that finds its row by key returns the key in
    // the same one.
    if (change.kind != RowChange::Insert && !m_keys.isEmpty()) {
        s.sql += QStringLiteral(" returning ") + m_keys.first();
        s.returnsKey = true;
    }
    return s;
}
