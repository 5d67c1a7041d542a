// ModelTables: the constant tables of the ballistic model.
//
// Filled once at start-up by LoadModelTables and only read afterwards.
// Indices count from 0; every entry is a float typed exactly as tabulated.
#pragma once

#include <array>

namespace nbl {

struct ModelTables {
  // Obliquity factor of the bare-nosed baseline below 45 degrees:
  // entry k for OB = 2.5 k degrees (0 to 45).
  std::array<float, 19> LowObliquityFactors{};
  // Obliquity factor from 45 degrees up: row i for OB = 45 + 2.5 i degrees
  // (45 to 80), column j for T/D = 0.05 j calibers (0 to 0.9).
  std::array<std::array<float, 19>, 15> HighObliquityGrid{};
  // Thickness bands of the baseline's power law, bands 1 to 11 (entry 0 of
  // every column holds 0 and is never read).
  std::array<float, 12> BandLimit{};          // upper T/D of the band, calibers
  std::array<float, 12> BandCoefficient{};    // ft/s
  std::array<float, 12> BandExponent{};       // exponent of QUAL x T/D
  std::array<float, 12> BandCorrAmplitude{};  // half-sine correction, fraction
  std::array<float, 12> BandCorrRate{};       // degrees per caliber
  std::array<float, 12> BandCorrPhase{};      // degrees
  // Obliquity factor for nose-first penetration: entry k for T/D = 0.05 k.
  std::array<float, 6> NoseFirstRatios{};
  // Plate thickness, calibers, of row m of the two covering grids.
  std::array<float, 17> CoveringThicknessSteps{};
  // Intact AP cap effect, fraction: entry k for OB = 40 + 2.5 k degrees.
  std::array<float, 16> IntactCapEffects{};
  // Shattered AP cap effect, fraction: [0] cap #1, [1] cap #2; entry k for
  // OB = 5 k degrees.
  std::array<std::array<float, 17>, 2> ShatteredCapEffects{};
  // Covering effects, fraction: row i = CoveringThicknessSteps[i], column j
  // for OB = 5 j degrees.
  std::array<std::array<float, 17>, 17> HoodEffectGrid{};
  std::array<std::array<float, 17>, 17> WindscreenEffectGrid{};
};

// Fills every table with the model's values.
void LoadModelTables(ModelTables& tables);

}  // namespace nbl
