// The outputs of nbl-zone (and of the Python calls): each plate's line with
// the batch program's own cells for the figures it shares with nbl-batch,
// as aligned text, CSV or JSON.
#pragma once

#include <string>
#include <vector>

#include "engagement/spaced.h"
#include "engagement/zone.h"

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

std::string ZoneText(const Zone& zone, const RangeTable& table, Units units, ZoneFormat format);
std::string SpacedText(const std::vector<SpacedLine>& lines, const std::vector<SpacedPlate>& plates,
                       Units units, ZoneFormat format);

}  // namespace nbl
