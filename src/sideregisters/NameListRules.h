#pragma once

#include <QString>

// The rules the material's name lists (synonyms, associated items,
// incompatibilities) share: which typed names count as none, how a name is
// fitted to the column that stores it, and the texts the lists show.
namespace NameListRules {

// Every name of these lists is stored in a column of 40 characters.
constexpr int NameWidth = 40;

// Empty, or beginning with a blank: a row that names nothing.
bool namesNothing(const QString& name);

// The name cut to the column it is stored in, so a long one is stored
// shortened instead of refused.
QString fitted(const QString& name);

// A synonym that is some raw material's own description.
QString synonymIsMaterial(const QString& synonym);
// A synonym the database would not store.
QString synonymNotStored(const QString& synonym, const QString& material);
// A synonym whose code names no raw material; `typed` is the name typed, normalised.
QString synonymWithoutMaterial(const QString& code, const QString& typed);
// A material named as incompatible with itself.
QString selfIncompatible();

} // namespace NameListRules
