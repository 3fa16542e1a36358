#pragma once

class SqlConnection;

// The manual's local database file.
namespace ManualDatabase {

// A new installation has no manual yet: when the file the connection names
// does not exist, it is created empty with its TUTORIAL table, so the manual
// opens and its first page can be written. Throws DatabaseError.
void ensureExists(SqlConnection& connection);

} // namespace ManualDatabase
