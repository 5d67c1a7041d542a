// A check of the shell's figures that warns and never refuses: a weight and
// a diameter that no real projectile has are almost surely figures in the
// other units (a 152 mm, 59 kg shell typed as inches and pounds). The model
// takes such entries and computes them as given; every front end but the
// console dialog says so beside the figures.
#pragma once

#include <string>

#include "cases/table_case.h"
#include "cases/units.h"

namespace nbl {

// A shell's weight over its diameter cubed, WT/D^3 in lb/in^3, is about 0.4
// to 0.75 for real shot and shell. Outside these bounds the figures are
// taken to be in the other units.
inline constexpr double kTypicalWeightRatioLow = 0.4;
inline constexpr double kTypicalWeightRatioHigh = 0.75;
inline constexpr double kPlausibleWeightRatioLow = 0.1;
inline constexpr double kPlausibleWeightRatioHigh = 2.0;

// WT/D^3 of a shell in the model's units (inches, pounds); 0 without a
// diameter.
double WeightRatio(float D, float WT);

// The cases of a run whose shell is implausible, counted as they are run.
struct ShellCheck {
  long long cases = 0;        // cases checked
  long long implausible = 0;  // of them, the shells outside the plausible bounds
  double firstRatio = 0;      // WT/D^3 of the first of those

  // One case's shell as used (inches, pounds).
  void Add(float D, float WT);
  // The counts of another share of the same run, after this one's.
  void Merge(const ShellCheck& later);
  // The warning for the run, empty when every shell is plausible; `units`
  // are the entries' (the hint names the other ones).
  std::string Warning(Units units) const;
};

// The warning for one shell given as entries in `units` (its diameter and
// weight as the dialog takes them, start-up values for those not given);
// empty when it is plausible or refused (the refusal says why).
std::string ShellWarning(const TableCase& shell, Units units);

}  // namespace nbl
