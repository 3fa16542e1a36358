#pragma once

#include "Columns.h"

#include <QLocale>
#include <QString>
#include <QVariant>

// What a column can hold, checked before a value goes into a row, whether
// the user typed it or the program computed it: texts of characters that
// Windows-1252 stores and no control characters other than line breaks and
// tabs; exact decimals within their declared precision; whole numbers within
// their digits; floating-point numbers that are numbers. Each function gives
// the reason a value is refused, for the user, or an empty text.
namespace ValueLimits {

QString problem(const ColumnInfo& column, const QVariant& value, const QLocale& locale);

// A text typed into a single-line editor: no tab, line break or other
// control character either.
QString singleLineProblem(const QString& text);

} // namespace ValueLimits
