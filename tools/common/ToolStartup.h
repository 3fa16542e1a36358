#pragma once

#include <memory>

class SqlConnection;

// What a sibling tool of the register does before its window opens: reads
// TORVANEX.INI from its own folder and attaches to the central database the
// way the register does (same server key, path, client-library rule and
// parameters).
namespace ToolStartup {

// The attachment, or null after the reason was shown to the user.
std::unique_ptr<SqlConnection> connect();

} // namespace ToolStartup
