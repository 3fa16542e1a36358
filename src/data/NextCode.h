#pragma once

#include <QString>

// The code a new raw material gets from the greatest code in the register:
// six zero-filled digits, or a two-letter prefix and four digits.
namespace NextCode {

struct Greatest {
    QString prefix; // empty when the greatest code is purely numeric
    int number = 0;
};

// Splits the greatest code: the whole text as a decimal integer, else the
// first two characters as prefix and the rest as the number. An empty
// register starts at zero. Throws ConversionError when neither reading works.
Greatest parse(const QString& greatestCode);

// 000124 after 000123, AB0124 after AB0123, 1000000 after 999999.
QString format(const QString& prefix, int number);

} // namespace NextCode
