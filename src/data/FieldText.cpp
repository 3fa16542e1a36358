#include "FieldText.h"

#include "platform/AppError.h"
#include "platform/Numbers.h"

#include <QDateTime>

#include <cmath>

namespace {

QString trimmedDecimal(double value, int scale, const QLocale& locale)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    if (scale < 0)
        return l.toString(value, 'f', QLocale::FloatingPointShortest);
    QString text = l.toString(value, 'f', scale);
    const QChar point = l.decimalPoint().at(0);
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

namespace FieldText {

QString format(const ColumnInfo& c, const QVariant& v, const QString& displayFormat, const QLocale& l)
{
    if (isNull(v))
        return QString();
    switch (c.kind) {
    case ColumnKind::Decimal: {
        // Shown from the exact value: the display format's places, or while
        // editing every place the column keeps, without trailing zeros.
        const std::optional<Decimal> d = decimalOf(v, c.scale);
        if (!d)
            return v.toString();
        return displayFormat.isEmpty() ? d->toEditText(l) : d->format(displayFormat, l);
    }
    case ColumnKind::Float:
        if (!displayFormat.isEmpty())
            return formatNumber(v.toDouble(), displayFormat, l);
        return trimmedDecimal(v.toDouble(), c.scale, l);
    case ColumnKind::Integer:
        if (!displayFormat.isEmpty())
            return formatNumber(v.toDouble(), displayFormat, l);
        return QString::number(v.toLongLong());
    case ColumnKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? l.toString(dt.date(), QStringLiteral("dd/MM/yyyy"))
                                        : l.toString(dt, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case ColumnKind::Date:
        return l.toString(v.toDate(), QStringLiteral("dd/MM/yyyy"));
    case ColumnKind::Time:
        return l.toString(v.toTime(), QStringLiteral("HH:mm:ss"));
    default:
        return v.toString();
    }
}

QVariant parse(const ColumnInfo& c, const QString& text, const QLocale& locale)
{
    switch (c.kind) {
    case ColumnKind::Text:
    case ColumnKind::Blob:
        // A cleared text is no value.
        if (text.isEmpty())
            return QVariant();
        return c.kind == ColumnKind::Text && c.size > 0 ? text.left(c.size) : text;
    case ColumnKind::Bytes:
        return text;
    default:
        break;
    }
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QVariant();
    switch (c.kind) {
    case ColumnKind::Integer: {
        bool ok = false;
        const qlonglong n = trimmed.toLongLong(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return n;
    }
    case ColumnKind::Float: {
        double d = 0;
        if (!parseNumber(text, locale, d))
            throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return d;
    }
    case ColumnKind::Decimal: {
        // Read exactly, rounded to the column's places. A number too large
        // for any decimal goes on as a double, for the column's limits to
        // refuse with its size.
        bool outOfRange = false;
        if (const std::optional<Decimal> d = Decimal::parse(trimmed, locale, c.scale, &outOfRange))
            return QVariant::fromValue(*d);
        double d = 0;
        if (!outOfRange || !parseNumber(text, locale, d))
            throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return d;
    }
    case ColumnKind::DateTime:
    case ColumnKind::Date:
    case ColumnKind::Time: {
        QDateTime dt = locale.toDateTime(trimmed, QLocale::ShortFormat);
        if (!dt.isValid())
            dt = QDateTime(locale.toDate(trimmed, QLocale::ShortFormat), QTime(0, 0));
        if (!dt.isValid())
            throw ConversionError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        return dt;
    }
    default:
        return text;
    }
}

int toInteger(const ColumnInfo& c, const QVariant& v)
{
    if (isNull(v))
        return 0;
    switch (c.kind) {
    case ColumnKind::Integer:
        return v.toInt();
    case ColumnKind::Float:
        return int(std::llround(v.toDouble()));
    case ColumnKind::Decimal: {
        const std::optional<Decimal> d = decimalOf(v, 0);
        return d ? int(d->unscaled()) : 0;
    }
    default: {
        const QString s = v.toString();
        bool ok = false;
        const int n = s.trimmed().toInt(&ok, 10);
        if (!ok || s.trimmed().isEmpty())
            throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(s));
        return n;
    }
    }
}

double toFloat(const ColumnInfo& c, const QVariant& v, const QLocale& locale)
{
    if (isNull(v))
        return 0.0;
    if (c.kind == ColumnKind::Text || c.kind == ColumnKind::Blob) {
        double d = 0;
        if (!parseNumber(v.toString(), locale, d))
            throw ConversionError(
                QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return d;
    }
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toDouble();
    return v.toDouble();
}

std::optional<Decimal> toDecimal(const ColumnInfo& c, const QVariant& v, const QLocale& locale)
{
    if (isNull(v))
        return std::nullopt;
    if (c.kind == ColumnKind::Text || c.kind == ColumnKind::Blob) {
        const std::optional<Decimal> d = Decimal::parse(v.toString(), locale);
        if (!d)
            throw ConversionError(
                QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return d;
    }
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    // Whatever a number column holds, with every place it has.
    const std::optional<Decimal> d =
        c.kind == ColumnKind::Float ? Decimal::fromDouble(v.toDouble(), Decimal::MaxScale) : decimalOf(v, 0);
    if (!d)
        throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
    return d;
}

} // namespace FieldText
