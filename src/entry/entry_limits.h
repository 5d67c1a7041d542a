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
// the entry; an entry under 0.0005 is legal and kept as 0). They exist to
// fit tests, and a fit may need an effect several times its tested size;
// the suggested multipliers lie between 0.05 and 1.4. At 10 every figure
// stays finite (each effect is linear in its multiplier, so TNRAW and the
// energy density stay far inside single precision), and the multiplier
// line ("Effect Multiplier: Intact= ... --Shattered= ... --Edge Min Cal
// Thkns= ...") keeps to the 80 columns of the screen, since no multiplier
// then prints wider than " 9.999 ". The effect line that large multipliers
// can lengthen breaks before its total instead.
inline constexpr float kMaxEffectsMultiplier = 10.0f;

// The cap edge drop (EDGEDROP) has no lower limit: a drop of 100 percent or
// more leaves a true NBL of 0 or less, which the outcome handles as its own
// case (no penetration, no ratios).

}  // namespace nbl
