#pragma once

#include <QString>

// The canonical form of every typed material or substance name: first letter
// capital, the rest lower case, accents removed, no single quotes, and a
// capital tenth letter in names that begin with "vitamina". Rules are per
// Windows-1252 character; the result has as many characters as the input.
QString RemoveAcentos(const QString& text);
QString NormalizaNome(const QString& text);
