#pragma once

#include <QString>
#include <QStringList>

// The suite's sibling tools live in the program's own folder (PastaPrograma)
// and are started without waiting for them. A tool that is not there, or a
// command line the system cannot pass, is told to the user; a tool that
// starts and then fails is not watched.
namespace SiblingProgram {

// "Atenção: "<name>" não encontrado, ..." (one OK button).
QString notFoundMessage(const QString& fileName);
// The command line would pass the system's limit of 255 characters.
QString tooLongMessage(const QString& fileName, int length);

// Starts `fileName` from `folder` (a name in any letter case is found) with
// its arguments through ExecutaPrograma, or shows why it cannot. Returns
// whether the start was requested.
bool start(const QString& folder, const QString& fileName, const QStringList& arguments = {});

} // namespace SiblingProgram
