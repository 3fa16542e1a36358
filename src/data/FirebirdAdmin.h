#pragma once

#include <QString>

// What the Qt driver cannot do: creating a database file.
namespace FirebirdAdmin {

// Creates an empty database with the given default character set. The
// connection string is "server[/port]:path" for a server or a plain path for
// the embedded engine. Throws DatabaseError.
void createDatabase(const QString& connectionString, const QString& user, const QString& password,
                    const QString& characterSet);

} // namespace FirebirdAdmin
