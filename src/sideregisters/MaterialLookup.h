#pragma once

#include <QString>

#include <optional>

class TDM;

// Finds the raw material a typed name stands for, through the scratch query
// SQLQuery1, every name bound as a value: a stored name with an apostrophe
// is found like any other.
namespace MaterialLookup {

struct Material {
    QString codigo, componente, unid;
};

// The description `name` stands for. A synonym stands for its material's
// description; a synonym whose code names no material stands for the code
// itself, after the data-error message that quotes `typed`. Any other name
// stands for itself.
QString throughSynonym(TDM& dm, const QString& name, const QString& typed);

// The material described exactly so (letter case and all), of any group.
std::optional<Material> described(TDM& dm, const QString& description);

} // namespace MaterialLookup
