#include "entry/plate_and_cap_values.h"

#include <array>

#include "numeric/numeric.h"
#include "records/run_inputs.h"

namespace nbl {

float PlateCalibers(float T, float D) {
  // The quotient is stored before it is rounded.
  const float ratio = Store(static_cast<ext>(T) / D);
  return round3(ratio);
}

namespace {

// Double-precision limits of TD just outside 0.001 and 6, so that the
// rounded ratios 0.001 and 6.000 (floats a hair off the decimals) pass.
constexpr double kLowestCalibers = 0.0009999999999999998;
constexpr double kHighestCalibers = 6.00000001;

}  // namespace

bool PlateCalibersLegal(float TD) { return TD >= kLowestCalibers && TD <= kHighestCalibers; }

float MaxPlateThickness(float D) { return Store(static_cast<ext>(6.0f) * D); }

float MinPlateThickness(float D) { return Store(static_cast<ext>(0.001f) * D); }

PlateThickness LimitPlateThickness(float T, float D, float TD) {
  if (TD >= 6.0f) {
    const float limited = Store(static_cast<ext>(5.99999) * D);  // double constant
    return {limited, PlateCalibers(limited, D)};
  }
  // A kept thickness meeting a larger diameter: the lower limit applied the
  // way the upper one is, so that every later rule sees at least 0.001.
  if (TD < kLowestCalibers) {
    const float limited = MinPlateThickness(D);
    return {limited, PlateCalibers(limited, D)};
  }
  return {T, TD};
}

float CapBasePct(float CAPNUM) { return CAPNUM == 2.0f ? CAP2BASEPCT : CAP1BASEPCT; }

float CapMultiplier(bool softCap, bool notchedOrVeryHard) {
  if (softCap) return 0.5f;
  return notchedOrVeryHard ? 0.75f : 0.6f;
}

float Decapped(float TD, float TDECAP) { return TD >= TDECAP ? 1.0f : 0.0f; }

float ShatterObliquityFactor(float OB) {
  // Three straight pieces meeting at 55 degrees (0.44) and 65 (0.42).
  float shatobf;
  if (OB > 65.0f) {
    shatobf = 0.42f;
  } else if (OB > 55.0f) {
    shatobf = Store(0.44f - (static_cast<ext>(0.002f) * OB - 0.11f));
  } else {
    shatobf = Store(0.66f - static_cast<ext>(0.004f) * OB);
  }
  return round3(shatobf);
}

float ShatterThicknessAtObliquity(float TSHAT0, float SHATOBF) {
  constexpr float kPerCap1Normal = 1515.1514892578125f;  // 1000 / 0.66
  const float s = Store(static_cast<ext>(kPerCap1Normal) * TSHAT0 * SHATOBF + 0.5f);
  return Store(static_cast<ext>(INT(s)) / 1000.0f);
}

float DefaultShatterThickness(float SOFTCAP, float CAPNUM) {
  if (SOFTCAP == 1.0f) return 0.33f;
  return CAPNUM == 1.0f ? 0.66f : 0.528f;
}

namespace {

// Base minimum thickness of the cap edge effect, calibers, at 50, 55, ...
// 80 degrees (80 extrapolated).
constexpr std::array<float, 7> kEdgeBaseThickness = {0.5f,  0.35f,  0.25f, 0.185f,
                                                     0.15f, 0.125f, 0.106f};

}  // namespace

std::optional<float> EdgeMinThickness(float OB, float EDGETMULT, float PE) {
  if (OB < 50.0f) return std::nullopt;
  // The interval is the first whose lower end lies below OB, searched from
  // the top; 50 itself falls in the first interval.
  std::size_t upper = 1;
  for (std::size_t k = kEdgeBaseThickness.size() - 1; k >= 2; --k) {
    if (OB > 45.0f + 5.0f * static_cast<float>(k)) {
      upper = k;
      break;
    }
  }
  const ext A = 50.0f + 5.0f * static_cast<float>(upper);
  const float B = kEdgeBaseThickness[upper - 1];
  const float C = kEdgeBaseThickness[upper];
  return Store(((static_cast<ext>(B) - C) * (A - OB) / 5 + C) * EDGETMULT * PE / 25);
}

float EdgeHit(float TD, float EDGEMINT) { return TD >= EDGEMINT ? 1.0f : 0.0f; }

}  // namespace nbl
