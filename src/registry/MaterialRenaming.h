#pragma once

#include <QString>

#include <functional>

class TDM;

// Renames the current raw material everywhere the suite keeps its name as
// text: the eighteen tables of RenameRules, then the material's own row
// through the record rules (edit, post, apply). All of it is one
// transaction on sqlcon1, every name a bound parameter: the name changes
// everywhere or nowhere.
namespace MaterialRenaming {

// Why `newName` (normalised) cannot become the description of the material
// `code`: empty, too long, or another material's. Empty when it can.
QString refusal(TDM& dm, const QString& code, const QString& newName);

// Told before each step runs: 1 to 18 for the tables (with the step's
// progress text), 19 for the material's own row ("FINALIZANDO...").
using Progress = std::function<void(int step, const QString& text)>;

// Runs the renaming of the current material from `oldName` to `newName`.
// On success the renamed material is current. A failure rolls every table
// back, leaves the list showing the old name on the same material and
// throws the database's error (a silent stop when the record rules already
// told the user).
void run(TDM& dm, const QString& oldName, const QString& newName, const Progress& progress);

} // namespace MaterialRenaming
