// The values the entry dialog derives from the entries: the plate thickness
// in calibers with its limits, and the AP cap values. Pure functions of
// their arguments, so that any caller derives them the same way without a
// console.
#pragma once

#include <optional>

namespace nbl {

// TD: plate thickness in calibers. The quotient T/D (inches/inches) is
// stored as a float, then rounded to 3 decimals.
float PlateCalibers(float T, float D);

// Whether an entered thickness is legal: TD from 0.001 to 6 calibers. The
// limits are the doubles 0.0009999999999999998 and 6.00000001, so that the
// rounded ratios 0.001 and 6.000 pass.
bool PlateCalibersLegal(float TD);

// The printed limits of the thickness entry, inches, not rounded:
// 6 x D and 0.001 x D.
float MaxPlateThickness(float D);
float MinPlateThickness(float D);

struct PlateThickness {
  float T;   // inches
  float TD;  // calibers
};

// The caliber limits applied to an entered or kept thickness T (inches)
// with its TD, for the diameter D (inches). TD of 6 or more: T becomes
// 5.99999 x D (a double constant; stored, not rounded) and TD is computed
// again, giving 6. TD below 0.001, which only a kept thickness meets after
// the diameter grew: T becomes 0.001 x D (stored, not rounded) and TD is
// computed again, giving 0.001. Otherwise T and TD unchanged.
PlateThickness LimitPlateThickness(float T, float D, float TD);

// CAPBASEPCT: baseline weight percent of the selected cap, CAP2BASEPCT
// (13.9) for cap #2, else CAP1BASEPCT (20).
float CapBasePct(float CAPNUM);

// CAPMULT from the hardness answers: 0.5 for a soft/tough cap, else 0.75
// for a deeply notched or very hard (600 Brinell) face, else 0.6.
float CapMultiplier(bool softCap, bool notchedOrVeryHard);

// DECAPPED after the decapping entry: 1 when TD >= TDECAP (calibers), else 0.
float Decapped(float TD, float TDECAP);

// SHATOBF: shatter thickness of hard cap #1 at the obliquity OB (degrees),
// calibers: 0.66 - 0.004 OB up to 55 degrees, 0.44 - (0.002 OB - 0.11) up to
// 65, 0.42 above; stored as a float, then rounded to 3 decimals.
float ShatterObliquityFactor(float OB);

// TSHATOB: the cap shatter plate thickness at the obliquity, calibers:
// TSHAT0 x SHATOBF / 0.66 rounded to 3 decimals, computed as
// floor(1515.1514892578125 x TSHAT0 x SHATOBF + 0.5) / 1000 with the sum
// stored as a float before the floor (the factor is 1000/0.66 in single
// precision).
float ShatterThicknessAtObliquity(float TSHAT0, float SHATOBF);

// The shatter thickness at normal (calibers) selected by an entry of 0 or
// less: 0.33 for a soft cap of either number, else 0.66 for cap #1 and
// 0.528 for cap #2.
float DefaultShatterThickness(float SOFTCAP, float CAPNUM);

// EDGEMINT: minimum plate thickness (calibers) for the cap edge effect at
// the obliquity OB (degrees), interpolated in the base thicknesses 0.5 (50
// degrees), 0.35, 0.25, 0.185, 0.15, 0.125, 0.106 (80), times EDGETMULT and
// PE/25; not rounded. None below 50 degrees, where the effect never occurs.
std::optional<float> EdgeMinThickness(float OB, float EDGETMULT, float PE);

// EDGEHIT: 1 when TD >= EDGEMINT (calibers), else 0.
float EdgeHit(float TD, float EDGEMINT);

}  // namespace nbl
