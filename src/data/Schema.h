#pragma once

#include <QString>
#include <QStringList>

class SqlConnection;

// The SQL scripts of the central and manual databases, built into the program.
namespace Schema {

// Statements of a script: separated by ";" at the end of a line, "--"
// comment lines dropped.
QStringList statements(const QString& script);

QString centralScript();
QString manualScript();

// Runs every statement of a script, each committed on its own.
void run(SqlConnection& connection, const QString& script);

// Creates a database file with WIN1252 as default character set and its
// tables. The connection string is a server form or a local path.
void createCentral(const QString& connectionString);
void createManual(const QString& connectionString);

// Brings an existing database up to a script: creates the tables the
// database lacks, with the indexes the script gives them. Tables already
// there are left as they are. Returns the names of the tables created.
QStringList createMissingTables(SqlConnection& connection, const QString& script);

} // namespace Schema
