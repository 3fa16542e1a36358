#include "ClientDataSet.h"

#include "SelectText.h"
#include "platform/Win1252.h"

#include <algorithm>

// Finding a record by a column's value: locate on any column; findKey and
// findNearest on the first ORDER BY column of the command text.

namespace {

// Text order of the database's WIN1252 columns: by character code.
int compareText(const QString& a, const QString& b)
{
    const int n = int(std::min(a.size(), b.size()));
    for (int i = 0; i < n; ++i) {
        const int ca = Win1252::code(a.at(i));
        const int cb = Win1252::code(b.at(i));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A sought value as an exact decimal with the places it has: 2.5 is 2.5
// whether it came as a double, a text or a Decimal.
std::optional<Decimal> exactKey(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::parse(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest),
                              QLocale::c());
    case QMetaType::QString:
        return Decimal::parse(value.toString(), QLocale::c());
    default:
        if (value.typeId() == qMetaTypeId<Decimal>())
            return value.value<Decimal>();
        return decimalOf(value, 0);
    }
}

} // namespace

int ClientDataSet::compareToColumn(int row, int column, const QVariant& value) const
{
    const QVariant v = this->value(row, column);
    const ColumnInfo& c = m_layout->column(column);
    const bool nullV = !v.isValid() || v.isNull();
    const bool nullK = !value.isValid() || value.isNull();
    if (nullV || nullK)
        return nullV == nullK ? 0 : (nullV ? -1 : 1);
    switch (c.kind) {
    case ColumnKind::Decimal: {
        // Exactly, whatever the places; a key that is no exact number
        // compares as a double.
        if (const std::optional<Decimal> key = exactKey(value))
            return v.value<Decimal>().compare(*key);
        const double a = v.value<Decimal>().toDouble();
        const double b = value.toDouble();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    case ColumnKind::Integer:
    case ColumnKind::Float: {
        const double a = v.toDouble();
        const double b = value.toDouble();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    case ColumnKind::DateTime:
    case ColumnKind::Date:
    case ColumnKind::Time: {
        const QPartialOrdering order = QVariant::compare(v, toColumnValue(c, value));
        return order == QPartialOrdering::Less ? -1 : (order == QPartialOrdering::Greater ? 1 : 0);
    }
    default:
        return compareText(v.toString(), value.toString());
    }
}

int ClientDataSet::scan(int column, const QVariant& value, Match match) const
{
    if (match == Match::Equal && m_layout->column(column).kind == ColumnKind::Text && value.isValid() &&
        !value.isNull()) {
        // Equal texts have equal UTF-8 forms: a locate over the whole
        // register decodes no row's text.
        const QByteArray sought = value.toString().toUtf8();
        for (int i = 0; i < int(m_rows.size()); ++i) {
            const bool pending = i == m_current && isEditing();
            if (pending ? compareToColumn(i, column, value) == 0
                        : m_rows[size_t(i)].row.textEquals(*m_layout, column, sought))
                return i;
        }
        return -1;
    }
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const int order = compareToColumn(i, column, value);
        if (order == 0 || (order > 0 && match == Match::EqualOrAfter))
            return i;
    }
    return -1;
}

bool ClientDataSet::seek(int column, const QVariant& value)
{
    const int found = scan(column, value, Match::Equal);
    if (found < 0)
        return false;
    goTo(found);
    return true;
}

int ClientDataSet::indexColumn() const
{
    const int c = m_layout->indexOf(SelectText::parse(commandText()).orderBy);
    if (c < 0)
        throw DataSetError(QStringLiteral("No index currently active"));
    return c;
}

bool ClientDataSet::locate(const QString& column, const QVariant& value)
{
    requireActive();
    checkBrowseMode();
    const int c = m_layout->indexOf(column);
    if (c < 0)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(column));
    return seek(c, value);
}

bool ClientDataSet::locateInOrder(const QVariant& orderValue, const QString& column, const QVariant& value)
{
    requireActive();
    checkBrowseMode();
    const int c = m_layout->indexOf(column);
    if (c < 0)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(column));
    const int order = m_layout->indexOf(SelectText::parse(commandText()).orderBy);
    if (order >= 0) {
        int low = 0;
        int high = int(m_rows.size());
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (compareToColumn(middle, order, orderValue) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        for (int i = low; i < int(m_rows.size()) && compareToColumn(i, order, orderValue) == 0; ++i) {
            if (compareToColumn(i, c, value) == 0) {
                goTo(i);
                return true;
            }
        }
    }
    return seek(c, value);
}

bool ClientDataSet::findKey(const QVariant& value)
{
    requireActive();
    checkBrowseMode();
    return seek(indexColumn(), value);
}

void ClientDataSet::findNearest(const QVariant& value)
{
    requireActive();
    checkBrowseMode();
    // Past every row: the last one.
    int found = scan(indexColumn(), value, Match::EqualOrAfter);
    if (found < 0)
        found = int(m_rows.size()) - 1;
    if (found >= 0)
        goTo(found);
}
