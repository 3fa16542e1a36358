#include "Numbers.h"

#include <cmath>

namespace {

QLocale& workstationLocale()
{
    static QLocale locale = QLocale::system();
    return locale;
}

} // namespace

namespace Numbers {

QLocale locale()
{
    return workstationLocale();
}

void setLocale(const QLocale& locale)
{
    workstationLocale() = locale;
}

} // namespace Numbers

QString formatNumber(double value, const QString& format, const QLocale& locale)
{
    const int point = int(format.indexOf(QLatin1Char('.')));
    const int decimals = point < 0 ? 0 : int(format.size()) - point - 1;
    QLocale l = locale;
    if (!format.contains(QLatin1Char(',')))
        l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Round half away from zero on the decimal value, not on the double's noise.
    const double factor = std::pow(10.0, decimals);
    const double rounded = std::round(value * factor + (value >= 0 ? 1e-9 : -1e-9)) / factor;
    QString text = l.toString(rounded, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && rounded == 0)
        text.remove(0, 1);
    return text;
}

bool parseNumber(const QString& text, const QLocale& locale, double& value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar sep = locale.decimalPoint().at(0);
    const int commas = int(t.count(QLatin1Char(',')));
    const int points = int(t.count(QLatin1Char('.')));
    if (commas + points > 1)
        return false;
    if (sep == QLatin1Char(',') || commas == 1)
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    value = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(value);
}
