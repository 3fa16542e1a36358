#include "NameSearch.h"

namespace NameSearch {

Condition beginsWith(const QString& column, const QString& text)
{
    // The parameters are cast wider than the column: a text longer than the
    // column finds nothing instead of failing.
    const QString param = QStringLiteral("cast(? as varchar(%1))").arg(MaxText);
    qsizetype wildcard = text.indexOf(QLatin1Char('%'));
    const qsizetype one = text.indexOf(QLatin1Char('_'));
    if (wildcard < 0 || (one >= 0 && one < wildcard))
        wildcard = one;
    if (wildcard < 0)
        return {QStringLiteral("%1 starting with %2").arg(column, param), {text}};
    const QString like = QStringLiteral("%1 like %2 || '%'").arg(column, param);
    if (wildcard == 0)
        return {like, {text}};
    return {QStringLiteral("%1 starting with %2 and %3").arg(column, param, like),
            {text.left(wildcard), text}};
}

} // namespace NameSearch
