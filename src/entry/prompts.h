// The numeric prompts of the entry dialog, one descriptor each, in the order
// of asking. The steps around them (notes, resets, derived values) are the
// dialog's; what a prompt does with its own entry is here.
#pragma once

#include "entry/number_prompt.h"
#include "entry/plate_and_cap_values.h"
#include "entry/entry_limits.h"
#include "records/run_inputs.h"

namespace nbl {

namespace prompt_rules {

// The entered thickness, rounded, must give TD from 0.001 to 6 calibers
// with the diameter now in the record.
inline bool PlateThicknessLegal(float T, const RunInputs& in) {
  return PlateCalibersLegal(PlateCalibers(T, in.D));
}

}  // namespace prompt_rules

// ---- Projectile and plate --------------------------------------------

inline constexpr NumberPrompt kDiameterPrompt{
    .text = "Projectile Diameter (Inches): ",
    .field = &RunInputs::D,
    .order = 0,
    .echo = {"Projectile Diameter Used is", "inch", "inches"},
    .legal = {.low = 0, .lowIncluded = false, .high = kMaxDiameter},
    .judgedOn = JudgedOn::RoundedValue,
    .rounding = Rounding::Decimals3,
    .reset = kStartUpInputs.D,
};

inline constexpr NumberPrompt kWeightPrompt{
    .text = "Projectile Total Weight (Pounds): ",
    .field = &RunInputs::WT,
    .order = 1,
    .echo = {"Projectile Weight Used is", "pound", "pounds"},
    .legal = {.low = 0, .lowIncluded = false, .high = kMaxWeight},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::Weight,
    .reset = kStartUpInputs.WT,
    .refuseRoundedZero = true,
};

// Legal by the TD of the rounded entry; the kept thickness is limited by the
// dialog afterwards.
inline constexpr NumberPrompt kThicknessPrompt{
    .text = "Plate Thickness (Inches): ",
    .field = &RunInputs::T,
    .order = 2,
    .echo = {"Plate Thickness Used is", "inch", "inches"},
    .judgedOn = JudgedOn::RoundedValue,
    .rounding = Rounding::Decimals3,
    .reset = kStartUpInputs.T,
    .alsoLegal = prompt_rules::PlateThicknessLegal,
    .alsoLegalReads = &RunInputs::D,
    .legalNote = "T/D from 0.001 to 6 calibers",
};

inline constexpr NumberPrompt kQualityPrompt{
    .text = "Plate Quality Factor (Dimensionless): ",
    .field = &RunInputs::QUAL,
    .order = 3,
    .echo = {"Plate Quality Factor Used is"},
    .legal = {.low = 0, .lowIncluded = false, .high = kMaxQuality},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::Decimals3,
    .reset = kStartUpInputs.QUAL,
    .refuseRoundedZero = true,
};

inline constexpr NumberPrompt kElongationPrompt{
    .text = "Percent Elongation of Armor Metal Used (Range Allowed 15-25): ",
    .field = &RunInputs::PE,
    .order = 4,
    .echo = {"Percent Elongation Used is", "percent", "percent"},
    .legal = {.low = 15},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::Decimals3,
    .reset = kStartUpInputs.PE,
    .clampAbove = 25,
};

inline constexpr NumberPrompt kObliquityPrompt{
    .text = "Obliquity Angle ('OB' = 0 = Right Angles) (Degrees) (80 Deg Maximum): ",
    .field = &RunInputs::OB,
    .order = 5,
    .echo = {"Obliquity Angle Used is", "degree", "degrees"},
    .legal = {.low = 0, .high = 80},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::Decimals3,
    .reset = kStartUpInputs.OB,
};

// ---- Nose coverings ---------------------------------------------------

// The windscreen, hood and cap weights echo an empty entry in the dialog,
// by whether a covering is in use.
inline constexpr NumberPrompt kWindscreenWeightPrompt{
    .text = "Percent Windscreen Weight (0-25): ",
    .field = &RunInputs::WSPCT,
    .order = 6,
    .legal = {.low = 0, .high = 25},
    .judgedOn = JudgedOn::RoundedValue,
    .rounding = Rounding::Decimals3,
    .reset = kStartUpInputs.WSPCT,
};

inline constexpr NumberPrompt kWindscreenMultiplierPrompt{
    .text = "Windscreen Effects Multiplier (to fit tests) (Default=1): ",
    .field = &RunInputs::WSMULT,
    .order = 7,
    .echo = {"Windscreen Effects Multiplier Used is"},
    .legal = {.low = 0, .lowIncluded = false, .high = kMaxEffectsMultiplier},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::Decimals3,
    .reset = kStartUpInputs.WSMULT,
};

inline constexpr NumberPrompt kHoodWeightPrompt{
    .text = "Percent Hood Weight (0-50): ",
    .field = &RunInputs::HOODPCT,
    .order = 8,
    .legal = {.low = 0, .high = 50},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::Decimals3,
    .reset = kStartUpInputs.HOODPCT,
};

inline constexpr NumberPrompt kCapWeightPrompt{
    .text = "Percent AP Cap Weight (0-50): ",
    .field = &RunInputs::CAPPCT,
    .order = 9,
    .legal = {.low = 0, .high = 50},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::Decimals3,
    .reset = kStartUpInputs.CAPPCT,
};

inline constexpr NumberPrompt kCapNumberPrompt{
    .text = "Select AP Cap # --> 1 (6-in Mk 35-5) or 2 (Army 76mm M62): ",
    .field = &RunInputs::CAPNUM,
    .order = 10,
    .echo = {"AP Cap # Used is"},
    .legal = {.low = 1, .high = 2},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::None,
    .reset = kStartUpInputs.CAPNUM,
    .wholeOnly = true,
    .emptyNeedsPositive = true,
};

// The lower limit is the float of 0.0301, so 0.0301 itself passes.
inline constexpr NumberPrompt kDecappingPrompt{
    .text = "Decapping Plate Thickness in Calibers (0.0301-0.25; Default=0.0805): ",
    .field = &RunInputs::TDECAP,
    .order = 11,
    .echo = {"Decapping Plate Thickness Used is", "Caliber", "Caliber"},
    .legal = {.low = 0.0301f, .high = 0.25f},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::Decimals4,
    .reset = kStartUpInputs.TDECAP,
};

inline constexpr NumberPrompt kShatteredMultiplierPrompt{
    .text = "Shattered AP Cap Effects Multiplier (to fit tests) (Default=1): ",
    .field = &RunInputs::SHATMULT,
    .order = 12,
    .echo = {"Shattered AP Cap Multiplier Used is"},
    .legal = {.low = 0, .lowIncluded = false, .high = kMaxEffectsMultiplier},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::Decimals3,
    .reset = kStartUpInputs.SHATMULT,
};

// An entry of 0 or less selects the cap's default thickness (the dialog
// does that); one above 0 that rounds to 0 is kept as 0.
inline constexpr NumberPrompt kShatterThicknessPrompt{
    .text = "AP Cap Shatter Plate Thickness in Calibers @ Normal (Maximum=1): ",
    .field = &RunInputs::TSHAT0,
    .order = 13,
    .legal = {.high = 1},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::Decimals3WhenPositive,
    .reset = kStartUpInputs.TSHAT0,
    .legalNote = "0 or less selecting the cap's default",
};

inline constexpr NumberPrompt kIntactMultiplierPrompt{
    .text = "Intact AP Cap Effects Multiplier (to fit tests) (Default=1): ",
    .field = &RunInputs::INTMULT,
    .order = 14,
    .echo = {"Intact AP Cap Multiplier Used is"},
    .legal = {.low = 0, .lowIncluded = false, .high = kMaxEffectsMultiplier},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::Decimals3,
    .reset = kStartUpInputs.INTMULT,
};

inline constexpr NumberPrompt kEdgeDropPrompt{
    .text = "% NBL Decrease for Cap Edge Effect (to fit tests) (Default=-12): ",
    .field = &RunInputs::EDGEDROP,
    .order = 15,
    .echo = {"Cap Edge Effect % NBL Decrease Used is "},
    .legal = {.high = 0, .highIncluded = false},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::Decimals3,
    .reset = kStartUpInputs.EDGEDROP,
};

inline constexpr NumberPrompt kEdgeMultiplierPrompt{
    .text = "Cap Edge Effect Minimum Thickness Multiplier (0.1-2.0) (Default=1): ",
    .field = &RunInputs::EDGETMULT,
    .order = 16,
    .echo = {"Cap Edge Effect Plate Thickness Multiplier Used is "},
    .legal = {.low = 0.1f, .lowIncluded = false, .high = 2.0f},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::Decimals3,
    .reset = kStartUpInputs.EDGETMULT,
};

// ---- Outside NBL and striking velocity ---------------------------------

// Whole numbers up to 3500; the dialog turns 0 or less into 0 (the M79
// model). The empty line after the read comes before a repeated prompt too.
inline constexpr NumberPrompt kOutsideNblPrompt{
    .text = "Non-M79 Bare-Nosed NBL (Ft/Sec; 3500 Maximum): ",
    .field = &RunInputs::USERNBL,
    .order = 17,
    .legal = {.high = kMaxVelocity},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::None,
    .reset = kStartUpInputs.USERNBL,
    .wholeOnly = true,
    .blankLineAfterRead = true,
    .legalNote = "0 or less selecting the M79 model",
};

inline constexpr NumberPrompt kVelocityPrompt{
    .text = "Striking Velocity (Ft/Sec) (3500 Maximum): ",
    .field = &RunInputs::V,
    .order = 18,
    .echo = {"Striking Velocity Used is", "ft/sec", "ft/sec"},
    .legal = {.low = 0, .lowIncluded = false, .high = kMaxVelocity},
    .judgedOn = JudgedOn::Entry,
    .rounding = Rounding::None,
    .reset = kStartUpInputs.V,
    .wholeOnly = true,
};

}  // namespace nbl
