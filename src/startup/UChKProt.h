#pragma once

#include <QString>

// The keyless scrambling applied to user names and passwords before they are
// compared with their stored forms.
namespace UChKProt {

// Longest input the rule is defined for.
constexpr int MaxInput = 31;

// Each character's 8-bit code written as eight binary digits, the digit
// string rotated left by three, cut into bytes taken from the last to the
// first, each byte written as two letters A (0) to P (15). "ABC" gives
// "BKBCAK". An input of 32 characters or more is refused: the result is a
// null text, which equals no stored form.
QString CodificaSenha(const QString& text);

} // namespace UChKProt
