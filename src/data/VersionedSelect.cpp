#include "VersionedSelect.h"

#include "SelectText.h"
#include "TableMetadata.h"

#include <QRegularExpression>

namespace {

const QString kVersion = QStringLiteral("RDB$RECORD_VERSION");

// A plain column name, without a table prefix.
bool plainColumn(const QString& expression)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return name.match(expression).hasMatch();
}

// " from TABLE" followed by nothing, a WHERE or an ORDER BY, and no clause
// that joins, groups, unites or limits rows.
bool singleTable(const QString& rest)
{
    static const QRegularExpression from(
        QStringLiteral("^\\s*from\\s+[A-Za-z_][A-Za-z0-9_$]*(\\s*$|\\s+(where|order)\\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (!from.match(rest).hasMatch())
        return false;
    // Words that have no place in such a select; a quoted text that holds one
    // of them only costs the quick re-read.
    static const QRegularExpression other(
        QStringLiteral("\\b(join|group|having|union|plan|rows|first|skip|distinct|for|with|select|"
                       "procedure)\\b|,"),
        QRegularExpression::CaseInsensitiveOption);
    const int where = int(rest.indexOf(QRegularExpression(QStringLiteral("\\b(where|order)\\b"),
                                                          QRegularExpression::CaseInsensitiveOption)));
    const QString clauses = where < 0 ? QString() : rest.mid(where);
    // A comma after ORDER BY separates its columns: allowed there only.
    const int order = int(clauses.indexOf(
        QRegularExpression(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption)));
    const QString beforeOrder = order < 0 ? clauses : clauses.left(order);
    const QString orderBy = order < 0 ? QString() : clauses.mid(order);
    static const QRegularExpression orderColumns(
        QStringLiteral(
            "^order\\s+by\\s+[A-Za-z_][A-Za-z0-9_$]*(\\s+(asc|desc))?(\\s*,\\s*[A-Za-z_][A-Za-z0-9_$]*"
            "(\\s+(asc|desc))?)*\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (!orderBy.isEmpty() && !orderColumns.match(orderBy).hasMatch())
        return false;
    return !other.match(beforeOrder).hasMatch();
}

} // namespace

std::optional<VersionedSelect> VersionedSelect::of(const QString& select, const QString& read,
                                                   const QStringList& keyColumns, const TableMetadata& table)
{
    if (keyColumns.isEmpty() || table.table().isEmpty() || !table.identifiesRows(keyColumns))
        return std::nullopt;
    const SelectText original = SelectText::parse(select);
    if (!original.valid || original.table != table.table() || !singleTable(original.rest))
        return std::nullopt;
    QStringList names;
    for (const SelectText::Item& item : original.items) {
        if (!plainColumn(item.expression) || !table.hasColumn(item.name))
            return std::nullopt;
        names << item.name;
    }
    for (const QString& key : keyColumns)
        if (!names.contains(key))
            return std::nullopt;

    const SelectText parsed = SelectText::parse(read);
    if (!parsed.valid || parsed.items.size() != original.items.size())
        return std::nullopt;
    QStringList items;
    for (const SelectText::Item& item : parsed.items)
        items << item.expression;
    VersionedSelect v;
    v.rows = parsed.build(items + QStringList{kVersion});
    const QString keyItems =
        QStringLiteral("select ") + (keyColumns + QStringList{kVersion}).join(QStringLiteral(", "));
    v.keys = keyItems + original.rest;
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\s+(.*)$"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch order = orderBy.match(original.rest);
    if (order.hasMatch()) {
        v.unorderedKeys = keyItems + original.rest.left(order.capturedStart());
        for (const QString& item : order.captured(1).split(QLatin1Char(',')))
            v.orderColumns << item.trimmed().split(QRegularExpression(QStringLiteral("\\s+"))).value(0);
    }
    v.m_items = parsed.head + (items + QStringList{kVersion}).join(QStringLiteral(", "));
    v.m_table = table.table();
    v.m_keys = keyColumns;
    return v;
}

QString VersionedSelect::byKeys(int count) const
{
    QString where;
    if (m_keys.size() == 1) {
        QStringList marks;
        for (int i = 0; i < count; ++i)
            marks << QStringLiteral("?");
        where = QStringLiteral("%1 in (%2)").arg(m_keys.first(), marks.join(QStringLiteral(", ")));
    } else {
        QStringList one;
        for (const QString& key : m_keys)
            one << QStringLiteral("%1 = ?").arg(key);
        const QString row = QLatin1Char('(') + one.join(QStringLiteral(" and ")) + QLatin1Char(')');
        QStringList rows;
        for (int i = 0; i < count; ++i)
            rows << row;
        where = rows.join(QStringLiteral(" or "));
    }
    return QStringLiteral("%1 from %2 where %3").arg(m_items, m_table, where);
}
