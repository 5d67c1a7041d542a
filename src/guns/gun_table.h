// A gun's range table computed by exterior ballistics (guns/trajectory.h):
// for each range the elevation that reaches it on the rising branch (below
// the elevation of greatest range), and the shell's striking velocity, angle
// of fall and time of flight there; and the form factor that best fits a
// published table's striking velocities.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "guns/trajectory.h"

namespace nbl {

struct GunTableRow {
  double rangeYd = 0;
  double velocityFps = 0;
  double fallDeg = 0;
  double elevationDeg = 0;
  double timeS = 0;
};

// The greatest range and the elevation that gives it.
struct GreatestRange {
  double rangeYd = 0;
  double elevationDeg = 0;
};
GreatestRange FindGreatestRange(const Gun& gun);

// One row at each range (yards, from 0 up to the greatest range). None, with
// `error` set, for a range beyond the greatest.
std::optional<std::vector<GunTableRow>> ComputeGunTable(const Gun& gun,
                                                        const std::vector<double>& rangesYd,
                                                        std::string& error);

// The ranges FROM, FROM + STEP, ... up to TO (yards).
std::vector<double> RangeSteps(double from, double to, double step);

// A published row the form factor is fitted to.
struct PublishedRow {
  double rangeYd = 0;
  double velocityFps = 0;
};

// The form factor whose computed striking velocities at the rows' ranges
// are nearest the published ones in least squares (one row: equal to it),
// and the computed rows there. `gun.formFactor` is not used. None, with
// `error` set, when no form factor from 0.05 to 5 reaches every row's range.
struct FormFactorFit {
  double formFactor = 0;
  std::vector<GunTableRow> rows;  // computed, at the published rows' ranges
};
std::optional<FormFactorFit> FitFormFactor(const Gun& gun, const std::vector<PublishedRow>& rows,
                                           std::string& error);

}  // namespace nbl
