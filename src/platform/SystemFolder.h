#pragma once

#include <QString>

// The folder the system calls "c:\torvanex" is the program's own folder: one
// self-contained installation holding the program, its sibling tools and its
// local files. Every path of the form "c:\torvanex\..." (any letter case) is
// mapped here; tests point the root at a temporary folder.
namespace SystemFolder {

// The installation folder, ending with "/". Defaults to the program's folder.
QString root();
void setRoot(const QString& folder);

// Folder of the program file, ending with "/" (the system's PastaPrograma).
QString programFolder();

// Maps a system path such as "C:\TORVANEX\TUTORIAL.BD" to the local file. Below
// the root, each name that does not exist as written is looked up regardless
// of letter case, as Windows file names are. Other paths only get their
// separators turned into "/".
QString localPath(const QString& systemPath);

// Finds a file name in a folder: the exact name first, else the first entry
// that equals it regardless of letter case. Returns the name to use (the
// given one when nothing matches).
QString findName(const QString& folder, const QString& name);

} // namespace SystemFolder
