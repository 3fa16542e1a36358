#pragma once

#include <QString>

// The rights a user's ACESSO text grants. A right lives at a fixed position
// as the character whose Windows-1252 code is the code of the user's initial
// (first character of the upper-cased name) plus the right's own offset,
// modulo 256. Any other character, or a text too short to reach the
// position, means the right is absent.
namespace AccessRights {

// Use of the raw-materials register.
constexpr int ProgramPosition = 2;
constexpr int ProgramOffset = 13;
// The financial module: cost and price fields.
constexpr int FinancialPosition = 24;
constexpr int FinancialOffset = 29;

constexpr int Width = 100;

bool has(const QString& acesso, QChar initial, int position, int offset);
bool programa(const QString& acesso, QChar initial);
bool financeiro(const QString& acesso, QChar initial);

// An ACESSO text for a user administered by the suite's tools: 100
// characters, the two rights placed as asked, blanks elsewhere.
QString build(QChar initial, bool program, bool financial);

// Upper-casing of the system: only the letters a to z change.
QString upper(const QString& text);

} // namespace AccessRights
