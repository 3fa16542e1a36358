#pragma once

#include <QString>
#include <QStringList>

namespace OperatingSystem {

// Name of the user logged on to the machine, at most 49 characters; empty
// when it cannot be obtained.
QString logonName();

// Longest command line a sibling program can be started with.
constexpr int MaxCommandLine = 255;

// Starts a sibling program without waiting for it. The command line is the
// program path, a blank and the arguments; it may hold at most 255
// characters. A longer line is refused (nothing is started) rather than cut.
// The path is handed over as one piece, so blanks in folder names are safe.
// Returns whether the start was requested.
bool ExecutaPrograma(const QString& program, const QStringList& arguments = {});

// The command line ExecutaPrograma checks against the limit.
QString commandLine(const QString& program, const QStringList& arguments);

} // namespace OperatingSystem
