// Upper and lower limits of the entries that the model itself does not
// bound, chosen so that no entry the dialog accepts can lead to an infinity,
// a nan or a division by zero anywhere in the computation or the report.
//
// Each limit is far beyond any real projectile or plate and far inside the
// range where single precision breaks down. An entry beyond its limit is an
// illegal entry like any other: the prompt's reset value is stored and the
// prompt is shown again, silently. The bounds quoted below are worst cases
// over every other entry at its own limit (D from 0.001 in, TD from 0.0005,
// WT from 0.00001 lb).
#pragma once

namespace nbl {

// Projectile diameter, inches (judged on the rounded value, like D's lower
// limit). The size factor (1 - 0.04 LOG(D/3))^0.5 is undefined above
// 3 e^25 (about 2.16E+11) inches; at 1000 inches it is still about 0.876.
// With WT down to 0.00001 lb, WD3 = WT/D^3 stays above 1E-14 (no underflow
// to 0 before the division by WD3^0.5) and NBLM79 below about 1E+13 ft/s.
inline constexpr float kMaxDiameter = 1000.0f;

// Projectile total weight, pounds (judged on the entry). With D down to
// 0.001 in, WD3 stays below 1E+15; with an outside NBL of 3500 ft/s the
// kinetic-energy density, which grows with WD3, stays below about 1E+31
// (single precision ends near 3.4E+38). The weight roundings of the report
// and of the penetrator weight (WT x 100000, WT x 1000) stay finite too.
inline constexpr float kMaxWeight = 1.0e6f;

// Plate quality factor T(STS)/T(plate) (judged on the entry). NBLM79 grows
// as (QUAL x TD)^BANDEXP, the exponent up to 0.97; at 100 it stays below
// about 1E+13 ft/s and the energy density finite.
inline constexpr float kMaxQuality = 100.0f;

// Windscreen, shattered cap and intact cap effects multipliers (judged on
// the entry). The suggested multipliers lie between 0.05 and 1.4; at 2 an
// effect is already twice its tested size. The limit keeps the report's
// effect line ("% NBL Change: Windscrn= ... --AP Cap= ... --Edge= ...
// >TOTAL= ...") within the 80 columns of the screen: a 25 percent
// windscreen on a 0.03-caliber plate gives about 500 percent per unit of
// multiplier, and well above 2 its figure, the cap's and the three-decimal
// total that an edge drop brings no longer fit together (at 10 the line
// takes 82 columns). The multiplier line ("Effect Multiplier: Intact= ...
// --Shattered= ...") fits too. Each effect is linear in its multiplier, so
// TNRAW and the energy density stay far inside single precision.
inline constexpr float kMaxEffectsMultiplier = 2.0f;

// Percent NBL decrease of the cap edge effect (judged on the entry). A drop
// of more than 100 percent of the bare-nosed NBL has no meaning. A true NBL
// of 0 or less (a drop of 100 percent, or a small outside NBL with a large
// drop) is still possible and is the outcome's own case.
inline constexpr float kMinEdgeDrop = -100.0f;

// An entry whose magnitude exceeds this cannot be rounded (the scaled value
// x 10^n would overflow single precision). Only prompts judged on the
// rounded value meet such an entry, and it lies outside each of their
// ranges, so it is illegal there.
inline constexpr float kLargestRoundable = 1.0e30f;

}  // namespace nbl
