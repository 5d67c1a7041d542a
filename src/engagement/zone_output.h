// The outputs of nbl-zone (and of the Python calls): each plate's line with
// the batch program's own cells for the figures it shares with nbl-batch,
// as aligned text, CSV or JSON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engagement/spaced.h"
#include "engagement/zone.h"
#include "engagement/zone_spread.h"

namespace nbl {

enum class ZoneFormat { Text, Csv, Json };

// The figures of one plate's line, by column name, as texts (empty where
// the figure has no meaning). The batch program's columns (OB, V, WT, TN,
// VERDICT...) are its own cells; VERDICT is "not-computed" for a plate
// struck beyond 80 degrees, whose OB is then the geometry's, to 3 decimals.
// DEFEATED is the thickest plate of the same quality the shell gets
// through at that range (with DEFEATEDKIND boundary, thickest or none).
std::vector<std::string> StrikeColumnNames(bool withDefeated);
std::vector<std::string> StrikeCellTexts(const PlateStrike& strike, Units units,
                                         const Defeated* defeated);

// Aligned columns, each as wide as its longest cell and its cells flush
// right, two blanks apart.
std::string AlignedTable(const std::vector<std::vector<std::string>>& rows);

std::string ZoneText(const Zone& zone, const RangeTable& table, Units units, ZoneFormat format);
std::string SpacedText(const std::vector<SpacedLine>& lines, const std::vector<SpacedPlate>& plates,
                       Units units, ZoneFormat format);

// The immune zone with spreads: as text (the table's own ranges, then the
// edges at 10, 50 and 90 %), CSV (every range studied) or JSON (every range
// and the edges).
std::string ZoneSpreadText(const ZoneSpread& spread, const RangeTable& table, Units units,
                           std::uint64_t seed, ZoneFormat format);

}  // namespace nbl
