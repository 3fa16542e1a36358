#pragma once

#include <QLocale>
#include <QMetaType>
#include <QString>

#include <optional>

// An exact decimal number as the database stores NUMERIC and DECIMAL: a
// 64-bit integer count of units of the last place, and the number of places
// (0 to 18). 1234567890.12345678 is 123456789012345678 at scale 8. The range
// is the 64-bit storage's (plus or minus 9,223,372,036,854,775,807 units);
// whatever would leave it is refused, never wrapped.
class Decimal {
public:
    static constexpr int MaxScale = 18;
    static constexpr qint64 MaxUnscaled = 9223372036854775807LL;

    constexpr Decimal() = default;
    // Nothing when the scale is outside 0..18 or the value outside the range.
    static std::optional<Decimal> fromUnscaled(qint64 unscaled, int scale);
    static Decimal fromInteger(qint32 value) { return Decimal(value, 0); }

    // Reads a typed number: digits, an optional sign and at most one decimal
    // separator, the locale's or a point (a comma on Brazilian systems, but
    // "2.5" is read as two and a half too); no group separators. The result
    // has as many places as were typed (trailing zeros count), at most 18.
    // When outOfRange is given, it tells a number too large from a text
    // that is no number.
    static std::optional<Decimal> parse(const QString& text, const QLocale& locale = QLocale::c(),
                                        bool* outOfRange = nullptr);
    // The same, rounded half away from zero to the given places.
    static std::optional<Decimal> parse(const QString& text, const QLocale& locale, int scale,
                                        bool* outOfRange = nullptr);

    // The decimal a double stands for (its shortest round-trip text), rounded
    // half away from zero to the given places: 2.675 gives 2.68 at two
    // places although the double lies just below it.
    static std::optional<Decimal> fromDouble(double value, int scale);

    qint64 unscaled() const { return m_unscaled; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_unscaled == 0; }
    bool isNegative() const { return m_unscaled < 0; }

    // The same value with other places, rounded half away from zero when
    // places are dropped; nothing when it does not fit.
    std::optional<Decimal> rescaled(int scale) const;

    // The nearest double.
    double toDouble() const;

    // Every place, a point as separator and no group separators:
    // "-0.00000001", "1234.50". The text SQL and the tests use.
    QString toString() const;
    // The text of a value being edited: the locale's separator, no group
    // separators, no trailing zeros after the separator ("1234,5", "0").
    QString toEditText(const QLocale& locale) const;
    // The text shown with a display format: "0.00" (two places), "0.0000",
    // "#,##0.00" (group separators), "0.00000000"; a '#' after the point is a
    // place shown only when it is not a trailing zero. Rounded half away from
    // zero; a value that rounds to zero shows no minus sign.
    QString format(const QString& displayFormat, const QLocale& locale) const;

    // Compares values, whatever their places: 1.5 equals 1.50.
    int compare(const Decimal& other) const;
    friend bool operator==(const Decimal& a, const Decimal& b) { return a.compare(b) == 0; }
    friend bool operator!=(const Decimal& a, const Decimal& b) { return a.compare(b) != 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) { return a.compare(b) < 0; }
    friend bool operator<=(const Decimal& a, const Decimal& b) { return a.compare(b) <= 0; }
    friend bool operator>(const Decimal& a, const Decimal& b) { return a.compare(b) > 0; }
    friend bool operator>=(const Decimal& a, const Decimal& b) { return a.compare(b) >= 0; }

    // Lets a QVariant holding a Decimal convert to double and QString.
    static void registerConverters();

private:
    constexpr Decimal(qint64 unscaled, int scale) : m_unscaled(unscaled), m_scale(scale) {}

    qint64 m_unscaled = 0;
    int m_scale = 0;
};

Q_DECLARE_METATYPE(Decimal)
