#include "StatementBuilder.h"

#include "TableMetadata.h"
#include "platform/AppError.h"

StatementBuilder::StatementBuilder(const TableMetadata& table, const QStringList& keyColumns)
    : m_table(table), m_keys(keyColumns)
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
        const QString where = whereClause(layout, change.original, s);
        s.sql =
            QStringLiteral("update %1 set %2 where %3").arg(table, sets.join(QStringLiteral(", ")), where);
        break;
    }
    case RowChange::Delete:
        s.sql = QStringLiteral("delete from %1 where %2").arg(table, whereClause(layout, change.original, s));
        break;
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
