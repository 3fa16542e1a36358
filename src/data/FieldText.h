#pragma once

#include "Columns.h"

#include <QLocale>
#include <QString>
#include <QVariant>

// Conversions between what a column stores and the texts the screens show
// and read: numbers in the workstation's locale (the column's display format
// outside editing, its scale without noise while editing), dates as
// day/month/year. Conversion failures throw ConversionError.
namespace FieldText {

// The text of a value; empty for null. A display format applies to numbers.
QString format(const ColumnInfo& column, const QVariant& value, const QString& displayFormat,
               const QLocale& locale);

// The value a typed text stands for: a text column keeps its first size
// characters, an empty text and a blank number or date are null.
QVariant parse(const ColumnInfo& column, const QString& text, const QLocale& locale);

// A value read as a number: null gives 0, a text must hold a number.
int toInteger(const ColumnInfo& column, const QVariant& value);
double toFloat(const ColumnInfo& column, const QVariant& value, const QLocale& locale);
// A value read as an exact decimal, with the places it holds; nothing for null.
std::optional<Decimal> toDecimal(const ColumnInfo& column, const QVariant& value, const QLocale& locale);

} // namespace FieldText
