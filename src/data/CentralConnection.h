#pragma once

#include <QString>

class SqlConnection;

// The path the central connections ask the server for; the server maps it to
// its file with an alias.
inline const QString CentralDatabasePath = QStringLiteral("C:\\torvanex\\dados\\torvanex.bd");
// The manual's local database.
inline const QString ManualDatabasePath = QStringLiteral("C:\\TORVANEX\\TUTORIAL.BD");
inline const QString ClientLibraryFile = QStringLiteral("c:\\torvanex\\CaminhoGDS.txt");

// The connection could not be opened at start-up: the program shows the text
// and ends.
struct StartupFailure {
    QString message;
};

namespace CentralConnection {

// Sets up and opens a central connection: the client-library rule, the
// database string IpServidorCentral + ":C:\torvanex\dados\torvanex.bd", the
// attachment. Throws StartupFailure with the system's message when it fails.
void setUp(SqlConnection& connection, const QString& ipServidorCentral);

// The client-library folder file applied to this platform: the folder it
// names becomes the Firebird client's root (its configuration, messages and
// plugins) before the first attachment. Returns the library path of the rule.
QString applyClientLibraryRule();

// Tests attach to a copy of the database instead of the fixed path.
void setPathOverride(const QString& path);
QString databasePath();

} // namespace CentralConnection
