#pragma once

class SqlConnection;

// Reference tables a Brazilian compounding pharmacy works with: units,
// capsule colours, controlled-substance lists, recipe types, a DCB subset,
// the quality-test catalogue and a few suppliers.
namespace ReferenceData {
void load(SqlConnection& connection);
}
