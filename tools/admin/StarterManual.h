#pragma once

class SqlConnection;

// The first pages of the operator manual for the main subjects of the
// registry screen.
namespace StarterManual {
void load(SqlConnection& manualConnection);
}
