#include "Decimal.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>

namespace {

using Wide = __int128;

constexpr qint64 kPowers[] = {1LL,
                              10LL,
                              100LL,
                              1000LL,
                              10000LL,
                              100000LL,
                              1000000LL,
                              10000000LL,
                              100000000LL,
                              1000000000LL,
                              10000000000LL,
                              100000000000LL,
                              1000000000000LL,
                              10000000000000LL,
                              100000000000000LL,
                              1000000000000000LL,
                              10000000000000000LL,
                              100000000000000000LL,
                              1000000000000000000LL};

bool validScale(int scale)
{
    return scale >= 0 && scale <= Decimal::MaxScale;
}

// The digits of a number as text: integer part without leading zeros, the
// fraction as typed.
struct DecimalText {
    bool negative = false;
    QByteArray integer;
    QByteArray fraction;
};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Sign, digits, one separator and an optional exponent ("1e-08", as a
// double's shortest text has it).
std::optional<DecimalText> split(const QString& input, const QLocale& locale)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QString localePoint = locale.decimalPoint();
    int separators = 0;
    for (QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char('.') || QString(c) == localePoint)
            ++separators;
    if (separators > 1)
        return std::nullopt;

    DecimalText out;
    int i = 0;
    const int n = int(text.size());
    if (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+') ||
        QString(text.at(0)) == locale.negativeSign()) {
        out.negative = text.at(0) != QLatin1Char('+');
        ++i;
    }
    bool inFraction = false;
    int digits = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            (inFraction ? out.fraction : out.integer).append(char(c.unicode()));
            ++digits;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('.') || QString(c) == localePoint) {
            inFraction = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n) {
        if (text.at(i) != QLatin1Char('e') && text.at(i) != QLatin1Char('E'))
            return std::nullopt;
        ++i;
        bool negativeExponent = false;
        if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
            negativeExponent = text.at(i) == QLatin1Char('-');
            ++i;
        }
        if (i == n)
            return std::nullopt;
        int exponent = 0;
        for (; i < n; ++i) {
            if (!isDigit(text.at(i)) || exponent > 1000)
                return std::nullopt;
            exponent = exponent * 10 + text.at(i).digitValue();
        }
        if (negativeExponent) {
            // the point moves left: integer digits pass into the fraction
            const int moved = std::min(exponent, int(out.integer.size()));
            out.fraction.prepend(out.integer.right(moved));
            out.integer.chop(moved);
            out.fraction.prepend(QByteArray(exponent - moved, '0'));
        } else {
            const int moved = std::min(exponent, int(out.fraction.size()));
            out.integer.append(out.fraction.left(moved));
            out.fraction.remove(0, moved);
            out.integer.append(QByteArray(exponent - moved, '0'));
        }
    }
    int zeros = 0;
    while (zeros < out.integer.size() && out.integer.at(zeros) == '0')
        ++zeros;
    out.integer.remove(0, zeros);
    return out;
}

// The digits rounded half away from zero to the given places.
std::optional<qint64> unscaledAt(const DecimalText& d, int scale)
{
    QByteArray kept = d.integer + d.fraction.left(scale);
    if (d.fraction.size() < scale)
        kept.append(QByteArray(scale - int(d.fraction.size()), '0'));
    int zeros = 0;
    while (zeros < kept.size() && kept.at(zeros) == '0')
        ++zeros;
    kept.remove(0, zeros);
    if (kept.size() > 19)
        return std::nullopt;
    Wide value = 0;
    for (char c : kept)
        value = value * 10 + (c - '0');
    if (d.fraction.size() > scale && d.fraction.at(scale) >= '5')
        ++value;
    if (value > Decimal::MaxUnscaled)
        return std::nullopt;
    return d.negative ? -qint64(value) : qint64(value);
}

// Units of the last place as digits, at least scale + 1 of them.
QByteArray digitsOf(qint64 unscaled, int scale)
{
    QByteArray digits = QByteArray::number(unscaled < 0 ? -unscaled : unscaled);
    if (digits.size() <= scale)
        digits.prepend(QByteArray(scale + 1 - int(digits.size()), '0'));
    return digits;
}

QString grouped(const QByteArray& digits, const QString& separator)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += QLatin1Char(digits.at(i));
    }
    return out;
}

} // namespace

std::optional<Decimal> Decimal::fromUnscaled(qint64 unscaled, int scale)
{
    if (!validScale(scale) || unscaled < -MaxUnscaled)
        return std::nullopt;
    return Decimal(unscaled, scale);
}

std::optional<Decimal> Decimal::parse(const QString& text, const QLocale& locale, bool* outOfRange)
{
    if (outOfRange)
        *outOfRange = false;
    const std::optional<DecimalText> d = split(text, locale);
    if (!d)
        return std::nullopt;
    return parse(text, locale, std::min(int(d->fraction.size()), MaxScale), outOfRange);
}

std::optional<Decimal> Decimal::parse(const QString& text, const QLocale& locale, int scale, bool* outOfRange)
{
    if (outOfRange)
        *outOfRange = false;
    if (!validScale(scale))
        return std::nullopt;
    const std::optional<DecimalText> d = split(text, locale);
    if (!d)
        return std::nullopt;
    const std::optional<qint64> u = unscaledAt(*d, scale);
    if (!u) {
        if (outOfRange)
            *outOfRange = true;
        return std::nullopt;
    }
    return Decimal(*u, scale);
}

std::optional<Decimal> Decimal::fromDouble(double value, int scale)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return parse(QString::fromLatin1(QByteArray::number(value, 'g', QLocale::FloatingPointShortest)),
                 QLocale::c(), scale);
}

std::optional<Decimal> Decimal::rescaled(int scale) const
{
    if (!validScale(scale))
        return std::nullopt;
    if (scale >= m_scale) {
        const Wide value = Wide(m_unscaled) * kPowers[scale - m_scale];
        if (value > MaxUnscaled || value < -MaxUnscaled)
            return std::nullopt;
        return Decimal(qint64(value), scale);
    }
    const qint64 divisor = kPowers[m_scale - scale];
    const qint64 magnitude = m_unscaled < 0 ? -m_unscaled : m_unscaled;
    qint64 quotient = magnitude / divisor;
    if ((magnitude % divisor) * 2 >= divisor)
        ++quotient;
    return Decimal(m_unscaled < 0 ? -quotient : quotient, scale);
}

double Decimal::toDouble() const
{
    // Both operands are exact doubles below 2^53, so the quotient is the
    // correctly rounded value; beyond that the text conversion rounds once.
    constexpr qint64 exact = qint64(1) << 53;
    if (m_unscaled > -exact && m_unscaled < exact)
        return double(m_unscaled) / double(kPowers[m_scale]);
    return toString().toLatin1().toDouble();
}

QString Decimal::toString() const
{
    const QByteArray digits = digitsOf(m_unscaled, m_scale);
    QByteArray text = m_unscaled < 0 ? QByteArray("-") : QByteArray();
    text += digits.left(digits.size() - m_scale);
    if (m_scale > 0)
        text += '.' + digits.right(m_scale);
    return QString::fromLatin1(text);
}

QString Decimal::toEditText(const QLocale& locale) const
{
    const QByteArray digits = digitsOf(m_unscaled, m_scale);
    QByteArray fraction = digits.right(m_scale);
    while (fraction.endsWith('0'))
        fraction.chop(1);
    QString text = m_unscaled < 0 ? locale.negativeSign() : QString();
    text += QString::fromLatin1(digits.left(digits.size() - m_scale));
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + QString::fromLatin1(fraction);
    return text;
}

QString Decimal::format(const QString& displayFormat, const QLocale& locale) const
{
    const qsizetype point = displayFormat.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? displayFormat : displayFormat.left(point);
    const QString fractionPart = point < 0 ? QString() : displayFormat.mid(point + 1);
    const int minimumIntegers = std::max(1, int(integerPart.count(QLatin1Char('0'))));
    const bool group = integerPart.contains(QLatin1Char(','));
    const int required = int(fractionPart.count(QLatin1Char('0')));
    const int places = std::min(MaxScale, required + int(fractionPart.count(QLatin1Char('#'))));

    // Fewer places round (dividing never overflows); more places are zeros.
    const Decimal rounded = places < m_scale ? *rescaled(places) : *this;
    QByteArray digits = digitsOf(rounded.m_unscaled, rounded.m_scale);
    QByteArray integers = digits.left(digits.size() - rounded.m_scale);
    QByteArray fraction = digits.right(rounded.m_scale);
    if (fraction.size() < places)
        fraction.append(QByteArray(places - int(fraction.size()), '0'));
    while (fraction.size() > required && fraction.endsWith('0'))
        fraction.chop(1);
    if (integers.size() < minimumIntegers)
        integers.prepend(QByteArray(minimumIntegers - int(integers.size()), '0'));

    QString text = rounded.m_unscaled < 0 ? locale.negativeSign() : QString();
    text += group ? grouped(integers, locale.groupSeparator()) : QString::fromLatin1(integers);
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + QString::fromLatin1(fraction);
    return text;
}

int Decimal::compare(const Decimal& other) const
{
    const int scale = std::max(m_scale, other.m_scale);
    const Wide a = Wide(m_unscaled) * kPowers[scale - m_scale];
    const Wide b = Wide(other.m_unscaled) * kPowers[scale - other.m_scale];
    return a < b ? -1 : (a > b ? 1 : 0);
}

void Decimal::registerConverters()
{
    static const bool registered = [] {
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
        return true;
    }();
    Q_UNUSED(registered);
}
