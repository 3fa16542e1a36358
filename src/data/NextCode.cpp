/*
 * Works out the code a new raw material gets from the register's greatest code: a purely numeric
 * code yields an empty prefix, otherwise the first two characters are taken as the prefix.
 */
#include "NextCode.h"

#include "platform/AppError.h"

namespace NextCode {

namespace {

bool toInt(const QString& text, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok, 10);
    return ok && !text.trimmed().isEmpty();
}

} // namespace

Greatest parse(const QString& greatestCode)
{
    Greatest g;
    if (greatestCode.isEmpty())
        return g;
    if (toInt(greatestCode, g.number))
        return g;
    // For AB0123 the whole text is not a number, so 0123 gives 123 and AB becomes the prefix.
    const QString rest = greatestCode.mid(2);
    if (!toInt(rest, g.number))
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(rest));
    g.prefix = greatestCode.left(2);
    return g;
}

QString format(const QString& prefix, int number)
{
    // Width only pads, never truncates, so 999999 plus one formats as 1000000.
    const int width = prefix.isEmpty() ? 6 : 4;
    return prefix + QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

} // namespace NextCode
