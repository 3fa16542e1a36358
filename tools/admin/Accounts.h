#pragma once

#include <QString>

class SqlConnection;

// Users and workstations of the suite, as its user administration stores them.
namespace Accounts {

struct User {
    QString name;           // up to 15 characters
    QString password;       // up to 6 characters
    bool program = true;    // may use the raw-materials register
    bool financial = false; // may touch cost and price fields
    QString codigo;
};

// Name and password are stored scrambled, upper-cased first; ACESSO gets
// the rights asked for. Replaces a user of the same name.
void addUser(SqlConnection& connection, const User& user);

struct Workstation {
    QString code;     // two characters
    QString userName; // plain text
    QString dataFolder = QStringLiteral("C:\\Torvanex\\Interfac01");
};

void addWorkstation(SqlConnection& connection, const Workstation& workstation);

} // namespace Accounts
