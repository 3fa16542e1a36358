#pragma once

class SqlConnection;

// Reference tables a Brazilian compounding pharmacy works with: units,
// capsule colours, controlled-substance lists, recipe types, a DCB subset,
// the quality-test catalogue and a few suppliers.
namespace ReferenceData {
void load(SqlConnection& connection);
// The chemical products under the Federal Police's control and their codes
// (table SIPROQUIM); load() includes them. Returns the rows added.
int loadChemicalCodes(SqlConnection& connection);
} // namespace ReferenceData
