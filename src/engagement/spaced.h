// Plates in sequence (spaced armour): the shell through one plate after
// another, each next plate struck by what the plate before left of it.
//
// These are the project's own assumptions, not the model's: the first plate
// sees the shell as given; each next plate is struck at the remaining
// velocity, with the penetrator weight as the projectile's weight, at the
// exit angle plus the spacing angle as its obliquity (taken as its size when
// that sum is negative); a covering goes on to the next plate only when the
// plate before left it attached (one destroyed, separated, knocked off or
// shattered is gone), keeping its weight in pounds, so that its percentage
// is of the new weight. The sequence stops at the first plate not completely
// penetrated, at one struck beyond 80 degrees (not computed: not
// penetrated), and at one penetrated base first (the model gives no exit
// angle or remaining velocity for it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engagement/plate_strike.h"

namespace nbl {

struct SpacedPlate {
  Plate plate;
  double spacing = 0;  // degrees between this plate and the one before (0: parallel)
};

struct SpacedLine {
  PlateStrike strike;
  std::string stop;  // why the sequence ends at this plate; empty when the shell goes on
};

// The lines of the plates struck, in order. `velocity` is in the table's
// units (ft/s or m/s); `obliquity` is the first plate's. Fails (none,
// `error` set) without plates, for a velocity or obliquity the first
// plate's case cannot take, or when the model refuses an entry of the first
// plate.
std::optional<std::vector<SpacedLine>> RunSpacedPlates(const TableCase& shell, Units units,
                                                       double velocity, double obliquity,
                                                       const std::vector<SpacedPlate>& plates,
                                                       std::string& error);

// The shell that goes on to the next plate after a complete penetration.
TableCase ShellBehind(const PlateStrike& strike, Units units);

}  // namespace nbl
