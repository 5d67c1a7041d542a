// RunInputs: everything the user tells the program about one impact.
//
// One instance lives for the whole program; every prompt offers the value
// in the record again and ENTER alone keeps it. Every field is a float; flags
// hold 1 (yes) or 0 (no). Units: inches, pounds, ft/s, degrees, percent.
#pragma once

namespace nbl {

struct RunResults;

// Model constants, fixed for the life of the program.
inline constexpr float CAP1BASEPCT = 20.0f;   // cap #1 baseline weight, %
inline constexpr float CAP2BASEPCT = 13.9f;   // cap #2 baseline weight, %
inline constexpr float HOODBASEPCT = 5.2f;    // hood of the covering grids, %
inline constexpr float WSBASEPCT = 5.1f;      // windscreen of the covering grids, %

struct RunInputs {
  float D = 0;          // projectile diameter, inches
  float WT = 0;         // projectile total weight, pounds
  float T = 0;          // plate thickness, inches
  float QUAL = 0;       // plate quality factor T(STS)/T(plate)
  float PE = 0;         // percent elongation of the armour metal
  float OB = 0;         // obliquity, degrees (0 = right angles)
  float WSPCT = 0;      // windscreen weight, % of WT
  float WSMULT = 0;     // windscreen effects multiplier
  float HOODPCT = 0;    // hood weight, % of WT
  float CAPPCT = 0;     // AP cap weight, % of WT
  float CAPNUM = 0;     // example cap 1 or 2; 0 = none selected
  float SOFTCAP = 0;    // flag: cap soft/tough (under 350 Brinell)
  float CAPMULT = 0;    // cap-weight sensitivity of the shattered effect
  float TDECAP = 0;     // decapping plate thickness, calibers
  float SHATMULT = 0;   // shattered cap effects multiplier
  float TSHAT0 = 0;     // cap shatter plate thickness at normal, calibers
  float INTACTON = 0;   // flag: intact cap effect allowed
  float INTMULT = 0;    // intact cap effects multiplier
  float EDGEON = 0;     // flag: cap edge effect allowed
  float EDGEDROP = 0;   // % NBL change of the cap edge effect (negative)
  float EDGETMULT = 0;  // multiplier of the edge effect's minimum thickness
  float USERNBL = 0;    // bare-nosed NBL from another source; 0 = M79 model
  float V = 0;          // striking velocity, ft/s
};

// Start-up values of every field and of the run values that go with them
// (CAPBASEPCT 20, DECAPPED 0, EDGEHIT 0, CAPSHATTERED 0).
void SetDefaults(RunInputs& in, RunResults& res);

// Returns the AP cap entries to their defaults, in the model's order. Leaves
// the windscreen and hood fields and INTACTON alone. Used by the dialog when
// a hood is in use or the cap weight is 0, and by the cap effects in a run
// without a cap.
void ResetCapEntries(RunInputs& in, RunResults& res);

}  // namespace nbl
