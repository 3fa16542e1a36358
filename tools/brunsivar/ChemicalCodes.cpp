#include "ChemicalCodes.h"

#include "SearchText.h"
#include "data/SqlConnection.h"

#include <algorithm>

namespace ChemicalCodes {

namespace {

QString digits(const QString& text)
{
    QString d;
    for (QChar c : text)
        if (c.isDigit())
            d += c;
    return d;
}

// Digits and dots only: the beginning of a code.
bool typedCode(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isDigit() && c != QLatin1Char('.'))
            return false;
    return true;
}

} // namespace

QList<Code> load(SqlConnection& connection)
{
    QList<Code> codes;
    for (const QVariantList& row : connection.rows(
             QStringLiteral("select CODIGO, DESCRICAO from SIPROQUIM order by DESCRICAO, CODIGO")))
        codes.append({row.at(0).toString(), row.at(1).toString()});
    // The server orders by character code, which puts "Ácido" after "Xileno".
    std::stable_sort(codes.begin(), codes.end(), [](const Code& a, const Code& b) {
        return SearchText::fold(a.description) < SearchText::fold(b.description);
    });
    return codes;
}

QList<Code> search(const QList<Code>& codes, const QString& typed)
{
    const bool byCode = typedCode(typed);
    const QString number = digits(typed);
    QList<Code> found;
    for (const Code& c : codes)
        if (byCode ? digits(c.code).startsWith(number) : SearchText::matches(c.description, typed))
            found.append(c);
    return found;
}

} // namespace ChemicalCodes
