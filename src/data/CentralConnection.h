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

// The waits of the central connections. An attach gives up after 15 s, the
// handshake included (the client's own limit is 180 s). A request gives up
// after 30 s: every call the program makes is one short round trip or one
// batch of rows (the longest measured, a full re-read of 50,000 materials,
// is about 0.5 s, and it travels in many calls); a row held at another
// workstation already fails after the lock timeout of 5 s. So 30 s only ends
// a server or a network that stopped answering, and keeps the window from
// freezing for minutes. A server that does not even take the cancel has the
// connection closed 5 s later.
struct Timeouts {
    int connectSeconds = 15;
    int requestSeconds = 30;
    int abortGraceSeconds = 5;
};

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

// Tests shorten the waits.
void setTimeouts(const Timeouts& timeouts);
Timeouts timeouts();

} // namespace CentralConnection
