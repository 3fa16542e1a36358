#pragma once

#include <QString>

#include <vector>

// Renaming a raw material: the tables of the suite that keep a material's
// description as text instead of its code, in the order they are rewritten,
// and what a new description must be.
namespace RenameRules {

struct Step {
    const char* progress; // shown while the step runs
    const char* table;
    const char* column;
};

// The eighteen tables, in order. The material's own row comes after them.
const std::vector<Step>& steps();

// "Update <table> set <column> = ? where <column> = ?": the new name, then the old one.
QString statement(const Step& step);

// Shown while the material's own row is saved.
QString finishing();

// The longest description: what the registry's editor and the narrowest of
// the rewritten columns take.
constexpr int MaxLength = 40;

// Why a (normalised) new description cannot be used; empty when it can.
QString refusal(const QString& newName);
// A description another material already has.
QString duplicateMessage(const QString& newName, const QString& code);

} // namespace RenameRules
