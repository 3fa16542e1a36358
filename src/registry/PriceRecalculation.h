#pragma once

#include "platform/Decimal.h"

#include <QString>

#include <functional>
#include <optional>

class MaterialRules;
class TDM;

// Recalculates the sale price of every raw material of the list, read again
// first: cost times multiplier, divided by the unit divisor when it is
// above 1. Every row is
// edited and saved through the list, so the record rules run; the saves go
// to the database a run of rows at a time, each run committed on its own,
// and the list is re-read once at the end. A row refused (by the cache or
// the database) or a failure of the database stops the walk: the rows
// before it keep their new price, the list is re-read so it shows what is
// stored, and the error is returned.
namespace PriceRecalculation {

// Rows sent to the database and committed together. A run holds its rows
// locked for the other workstations about a tenth of a second; each commit
// costs a write to disk, so runs much shorter make the walk several times
// slower on a large register.
constexpr int RowsPerRun = 2000;

struct Progress {
    std::function<void(int total)> started;
    std::function<void(int done)> advanced; // after each row
};

// Returns the error of a refused row, or an empty text. With a minimum
// multiplier, a material whose multiplier is below it gets the minimum in
// the same save as the price computed from it, so a walk that stops leaves
// no multiplier raised beside a price computed from the old one.
QString run(TDM& dm, MaterialRules& rules, const Progress& progress = {},
            const std::optional<Decimal>& minimumMultiplier = std::nullopt);

} // namespace PriceRecalculation
