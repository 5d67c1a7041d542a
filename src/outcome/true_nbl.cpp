// True NBL (all coverings), nose-first NBL (base-first band of the M79 shape
// on thin plates at high obliquity), penetration mode and verdict.
#include "outcome/true_nbl.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "numeric/numeric.h"

namespace nbl {

namespace {

// True when the run lies in the base-first region of the M79 model. Every
// comparison is strict or inclusive on purpose: a plate of exactly 0.1
// caliber needs more than 67.5 degrees, one of exactly 0.25 caliber is
// outside, and 65 degrees itself is outside.
bool InBaseFirstRegion(const RunInputs& in, const RunResults& res) {
  return (res.TDRAW > 0.1f && res.TDRAW < 0.25f && in.OB > 65.0f) ||
         (res.TDRAW <= 0.1f && in.OB > 67.5f);
}

}  // namespace

void ComputeTrueNbl(const RunInputs& in, RunResults& res) {
  const float base = in.USERNBL > 0 ? in.USERNBL : res.NBLM79;
  // The covering factor is summed in this order and not stored; the edge
  // term turns the percentage drop into a fraction.
  const ext factor = 1.0L + res.CAPEFF + res.HOODEFF + res.WSEFF +
                     static_cast<ext>(res.EDGEHIT) * in.EDGEDROP / 100.0f;
  // Only a huge negative edge drop (there is no lower limit) takes the
  // product below single precision; it is kept as the most negative float,
  // so that the true NBL stays a finite figure, not an infinity.
  res.TNRAW = Store(std::max(factor * base, static_cast<ext>(-FLT_MAX)));
  res.TN = whole(res.TNRAW);
  // A covering factor of 0 or less (a huge negative edge drop), or a base
  // NBL that rounds to nothing, leaves no true NBL to divide by.
  res.trueNblDefined = std::isfinite(res.TN) && res.TN > 0;
}

void ComputeNoseFirstNbl(const RunInputs& in, const ModelTables& tables, RunResults& res) {
  if (!res.trueNblDefined || !InBaseFirstRegion(in, res)) {
    res.NFRAW = res.TNRAW;
    res.NF = res.TN;
    return;
  }
  // Inside the region OB > 65, so OBFAC comes from HighObliquityGrid and is
  // positive. k and g are the 0.05-caliber step and fraction of TDRAW, the
  // quotient stored before the floor as in the baseline's high-obliquity
  // lookup (k is 0 to 4 since TDRAW < 0.25).
  const auto& R = tables.NoseFirstRatios;
  const float p = Store(static_cast<ext>(res.TDRAW) / 0.05f);
  const float k = INT(p);
  const float g = Store((res.TDRAW - 0.05f * static_cast<ext>(k)) / 0.05f);
  const std::size_t i = Index(k);
  // r: peak obliquity factor at this thickness; r2: straight-line blend from
  // it at T/D = 0 to the run's own factor at T/D = 0.25.
  const float r = Store(R[i] + (static_cast<ext>(R[i + 1]) - R[i]) * g);
  const float r2 = Store(r - (static_cast<ext>(r) - res.OBFAC) * res.TDRAW / 0.25f);
  res.NFRAW = Store(static_cast<ext>(r2) * res.TNRAW / res.OBFAC);
  res.NF = whole(res.NFRAW);
}

void ClassifyPenetration(const RunInputs& in, RunResults& res) {
  if (in.OB <= 45.0f || in.USERNBL > 0) {
    res.PENMODE = 0;  // low obliquity, or no base-first data for a user NBL
  } else if (res.NF == res.TN) {
    res.PENMODE = -1;
  } else if (in.V >= res.NF) {
    res.PENMODE = -2;
  } else {
    res.PENMODE = 1;
  }
}

void DecideVerdict(const RunInputs& in, RunResults& res) {
  if (!res.trueNblDefined) {
    // No true NBL: no ratios, and no penetration.
    res.NFTN = 0;
    res.VTN = 0;
    res.verdict = PenetrationVerdict::NoCompletePenetration;
    return;
  }
  // The quotients of the whole numbers are stored before rounding.
  res.NFTN = round4(Store(static_cast<ext>(res.NF) / res.TN));
  res.VTN = round4(Store(static_cast<ext>(in.V) / res.TN));
  if (res.TN > kMaxVelocity) {
    res.verdict = PenetrationVerdict::AboveMaximum;
  } else if (res.VTN < 1.0f) {
    res.verdict = PenetrationVerdict::NoCompletePenetration;
  } else if (res.PENMODE == 1) {
    res.verdict = PenetrationVerdict::BaseFirst;
  } else {
    res.verdict = PenetrationVerdict::NoseFirst;
  }
}

}  // namespace nbl
