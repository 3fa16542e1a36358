#include "ValueLimits.h"

#include "platform/Win1252.h"

#include <cmath>

namespace {

bool isControl(char16_t u)
{
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0);
}

bool isLineBreakOrTab(char16_t u)
{
    return u == u'\t' || u == u'\n' || u == u'\r';
}

QString controlMessage()
{
    return QStringLiteral("O texto contém um caractere de controle (tabulação, quebra de linha ou outro "
                          "caractere invisível), que não pode ser gravado neste campo. Apague-o e digite o "
                          "texto de novo.");
}

QString textProblem(const QString& text, bool lineBreaksAllowed)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (isControl(u)) {
            if (lineBreaksAllowed && isLineBreakOrTab(u))
                continue;
            return controlMessage();
        }
        if (Win1252::code(c) >= 0)
            continue;
        // A character outside the set, shown whole (a surrogate pair is one).
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        return QStringLiteral("O caractere \"%1\" não pode ser gravado: o cadastro aceita apenas letras, "
                              "números e sinais do alfabeto latino. Retire-o do texto.")
            .arg(text.mid(i, length));
    }
    return QString();
}

QString numberText(double value, const QLocale& locale)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', QLocale::FloatingPointShortest);
}

QString tooLarge(const QString& number, int digits, bool decimal)
{
    return QStringLiteral("O valor %1 é grande demais para este campo, que aceita no máximo %2 dígitos%3.")
        .arg(number)
        .arg(digits)
        .arg(decimal ? QStringLiteral(" antes da vírgula") : QString());
}

QString tooLarge(double value, int digits, bool decimal, const QLocale& locale)
{
    return tooLarge(numberText(value, locale), digits, decimal);
}

QString notANumber()
{
    return QStringLiteral("O valor não é um número válido.");
}

// An exact decimal is stored as a whole number of units of its last
// decimal place: it fits while that number has at most `precision` digits,
// and never beyond the 64-bit storage.
bool decimalFits(double value, int precision, int scale)
{
    const double units = std::round(std::fabs(value) * std::pow(10.0, scale));
    const double storage = 9223372036854775808.0; // 2^63
    const double limit = precision > 0 ? std::min(std::pow(10.0, precision), storage) : storage;
    return units < limit;
}

// The value as the user wrote it, with the workstation's separator.
QString writtenNumber(const QVariant& v, const QLocale& locale)
{
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toEditText(locale);
    if (v.typeId() == QMetaType::QString) {
        QString text = v.toString().trimmed();
        return text.replace(QLatin1Char('.'), locale.decimalPoint());
    }
    return numberText(v.toDouble(), locale);
}

// An exact decimal fits while its count of units of the last place has at
// most `precision` digits (the declared precision; the 64-bit storage when
// it is unknown).
QString decimalProblem(const ColumnInfo& c, const QVariant& v, const QLocale& locale)
{
    if ((v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) && !std::isfinite(v.toDouble()))
        return notANumber();
    bool outOfRange = false;
    const std::optional<Decimal> d = decimalOf(v, c.scale, &outOfRange);
    const int digits = (c.size > 0 ? c.size : 18) - c.scale;
    if (!d)
        return outOfRange ? tooLarge(writtenNumber(v, locale), digits, c.scale > 0) : notANumber();
    if (c.size <= 0 || c.size >= 19)
        return QString();
    qint64 limit = 1;
    for (int i = 0; i < c.size; ++i)
        limit *= 10;
    const qint64 units = d->unscaled() < 0 ? -d->unscaled() : d->unscaled();
    return units < limit ? QString() : tooLarge(writtenNumber(v, locale), digits, c.scale > 0);
}

} // namespace

namespace ValueLimits {

QString problem(const ColumnInfo& c, const QVariant& v, const QLocale& locale)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (c.kind) {
    case ColumnKind::Text:
    case ColumnKind::Blob:
        return textProblem(v.toString(), true);
    case ColumnKind::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return notANumber();
        if (c.scale < 0 || decimalFits(d, c.size, c.scale))
            return QString();
        const int digits = c.size > 0 ? c.size - c.scale : 18 - c.scale;
        return tooLarge(d, digits, c.scale > 0, locale);
    }
    case ColumnKind::Decimal:
        return decimalProblem(c, v, locale);
    case ColumnKind::Integer: {
        const double d = v.toDouble();
        if (c.size <= 0 || c.size >= 18 || std::fabs(d) < std::pow(10.0, c.size))
            return QString();
        return tooLarge(d, c.size, false, locale);
    }
    default:
        return QString();
    }
}

QString singleLineProblem(const QString& text)
{
    return textProblem(text, false);
}

} // namespace ValueLimits
