#pragma once

#include <QString>

// The client-library rule of "c:\torvanex\CaminhoGDS.txt": its first line,
// when present and not empty, names the folder of the database client library.
namespace ClientLibrary {

constexpr int MaxFolderLength = 100;

// The library the central connections use: "gds32.dll", or the named folder
// (cut to 100 characters, a "\" added when missing) followed by "GDS32.DLL".
QString fromFolderFile(bool fileExists, const QString& firstLine);

// The folder part of a library path built by fromFolderFile, or empty for the
// default library.
QString folderOf(const QString& libraryPath);

// Whether a local folder is a Firebird client's root: its messages file and
// its configuration are there. Another folder (an installation folder, a
// Windows path copied from another workstation) would leave the client
// without its character sets, so it is not used.
bool isClientRoot(const QString& localFolder);

} // namespace ClientLibrary
