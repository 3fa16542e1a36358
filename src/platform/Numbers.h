#pragma once

#include <QLocale>
#include <QString>

// Numbers as the workstation shows and reads them.
namespace Numbers {

// The workstation's locale (a comma as decimal separator on Brazilian systems).
QLocale locale();
void setLocale(const QLocale& locale);

} // namespace Numbers

// Formats a number with a display format such as "0.00" or "0.0000".
QString formatNumber(double value, const QString& format, const QLocale& locale);
// Reads a typed number: the workstation's decimal separator or a point.
bool parseNumber(const QString& text, const QLocale& locale, double& value);
