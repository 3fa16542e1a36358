#pragma once

#include <QList>
#include <QString>

class SqlConnection;

// The chemical-control codes (table SIPROQUIM) the code tool consults.
namespace ChemicalCodes {

struct Code {
    QString code;
    QString description;
};

// Every code, by description (ignoring case and accents).
QList<Code> load(SqlConnection& connection);

// The codes whose description holds every word typed (ignoring case and
// accents), or whose code begins with the digits typed (ignoring its dots).
QList<Code> search(const QList<Code>& codes, const QString& typed);

} // namespace ChemicalCodes
