// The bare-nosed M79 baseline NBL: a power law in the plate thickness per
// caliber, chosen by thickness band, over the square root of the weight per
// cubed diameter, times an obliquity term, a size factor and, above 8 inches,
// a ductility factor.
//
// Every named value is stored as a float and later steps read the stored
// value; each formula is evaluated in long double. Constants are floats
// unless noted.
#include "model/baseline.h"

#include <cmath>

#include "numeric/numeric.h"
#include "numeric/ext_math.h"

namespace nbl {

namespace {

// Row OB25STEP + r (r = 0 or 1) of HighObliquityGrid interpolated in T/D:
// P + (Q - P) x TD05FRAC with P, Q the entries at columns TD05STEP and
// TD05STEP + 1. Multiplier.
float HighObliquityValue(const ModelTables& tables, const RunResults& res, int r) {
  const auto& row = tables.HighObliquityGrid[Index(res.OB25STEP) + static_cast<std::size_t>(r)];
  const std::size_t j = Index(res.TD05STEP);
  const float P = row[j];
  const float Q = row[j + 1];
  return Store(P + (static_cast<ext>(Q) - P) * res.TD05FRAC);
}

// Obliquity factor of the baseline: below 45 degrees interpolated along the
// curve LowObliquityFactors; from 45 degrees up, in HighObliquityGrid first
// along T/D in the two rows around OB, then along the obliquity. Writes
// OB25STEP, OB25FRAC, OBFAC, OBTERM and, from 45 degrees up only, TD05STEP
// and TD05FRAC (below 45 they keep the values of an earlier run).
void ObliquityFactor(const RunInputs& in, const ModelTables& tables, RunResults& res) {
  if (in.OB < 45.0f) {
    const float q = Store(static_cast<ext>(in.OB) / 2.5f);
    res.OB25STEP = INT(q);
    res.OB25FRAC = Store((static_cast<ext>(in.OB) - static_cast<ext>(2.5f) * res.OB25STEP) / 2.5f);
    const std::size_t k = Index(res.OB25STEP);
    const auto& L = tables.LowObliquityFactors;
    res.OBFAC = Store(L[k] + (static_cast<ext>(L[k + 1]) - L[k]) * res.OB25FRAC);
  } else {
    const float q = Store((static_cast<ext>(in.OB) - 45.0f) / 2.5f);
    res.OB25STEP = INT(q);
    res.OB25FRAC =
        Store((static_cast<ext>(in.OB) - 45.0f - static_cast<ext>(2.5f) * res.OB25STEP) / 2.5f);
    if (res.TDRAW >= 0.9f) {
      // Column 18 (T/D = 0.9) serves every plate of 0.9 caliber and more.
      res.TD05STEP = 17.0f;
      res.TD05FRAC = 1.0f;
    } else {
      const float p = Store(static_cast<ext>(res.TDRAW) / 0.05f);
      res.TD05STEP = INT(p);
      res.TD05FRAC =
          Store((static_cast<ext>(res.TDRAW) - static_cast<ext>(0.05f) * res.TD05STEP) / 0.05f);
    }
    const float E0 = HighObliquityValue(tables, res, 0);
    const float E1 = HighObliquityValue(tables, res, 1);
    res.OBFAC = Store(E0 + (static_cast<ext>(E1) - E0) * res.OB25FRAC);
  }
  res.OBTERM = Store(static_cast<ext>(res.OBFAC) / res.COSOB);
}

}  // namespace

// Thickness band of TDRAW with its power law and half-sine correction.
// Writes BAND (1 to 11), BANDCOEF (ft/s), BANDEXP and BANDCORR (multiplier).
void FindThicknessBand(const RunInputs& in, const ModelTables& tables, RunResults& res) {
  // A ratio equal to a limit belongs to the band that ends there, hence the
  // strict comparison. TDRAW is below 6, the last limit, so the search ends
  // at band 11; the bound only keeps the subscript inside the table.
  res.BAND = 1;
  while (res.BAND < 11 && tables.BandLimit[res.BAND] < res.TDRAW) ++res.BAND;
  res.BANDCOEF = tables.BandCoefficient[res.BAND];
  res.BANDEXP = tables.BandExponent[res.BAND];
  const float A = tables.BandCorrAmplitude[res.BAND];
  const float R = tables.BandCorrRate[res.BAND];
  const float P = tables.BandCorrPhase[res.BAND];

  float S = 0.0f;
  if (A != 0.0f) {
    // The sine argument runs from 0 degrees at the band's lower limit to
    // 180 at its upper limit; it is formed from T and D themselves, not from
    // the stored TDRAW, and stored in degrees before the conversion.
    float w = Store(static_cast<ext>(R) * in.T / in.D - P);
    w = Store(static_cast<ext>(w) / kDegreesPerRadian);
    S = Store(Sin(static_cast<ext>(w)));
  }
  // Only a rounding residue at a band's lower end can make the sine
  // negative; the hump never changes sign.
  if (S < 0.0f) S = 0.0f;
  res.BANDCORR = Store(static_cast<ext>(A) * S + 1.0f);
}

namespace {

// The power law of the band over the square root of the weight per cubed
// diameter, unstored: the first factors of NBLM79's one expression.
ext PowerLaw(const RunInputs& in, const RunResults& res) {
  return Power(static_cast<ext>(in.QUAL) * res.TDRAW, res.BANDEXP) / Power(res.WD3, 0.5f);
}

// NBLM79 from the power law and the stored factors, left to right, stored
// once; then the percent-elongation effect.
void FinishBaselineNbl(const RunInputs& in, RunResults& res, ext law) {
  res.NBLM79 = Store(law * res.BANDCOEF * res.BANDCORR * res.OBTERM * res.SIZEFAC);

  // Percent-elongation effect: a less ductile plate lowers the NBL of
  // projectiles over 8 inches, linearly in the diameter up to 18 inches.
  res.DPE = in.D;
  if (res.DPE < 8.0f) res.DPE = 8.0f;
  if (res.DPE > 18.0f) res.DPE = 18.0f;
  if (in.PE < 25.0f && in.PE >= 15.0f && res.DPE > 8.0f) {
    res.NBLM79 = Store((1.0f - (1.0f - std::sqrt(static_cast<ext>(in.PE) / 25.0f)) *
                                   (static_cast<ext>(res.DPE) - 8.0f) / 8.0f) *
                       res.NBLM79);
  }
}

}  // namespace

// NBLM79, ft/s, and the lookup values above, from the inputs, the derived
// size and obliquity quantities and the tables. Prints nothing.
void ComputeBaselineNbl(const RunInputs& in, const ModelTables& tables, RunResults& res) {
  ObliquityFactor(in, tables, res);
  FindThicknessBand(in, tables, res);
  // The band follows TDRAW alone; the power law takes the effective
  // thickness QUAL x TDRAW.
  FinishBaselineNbl(in, res, PowerLaw(in, res));
}

void ComputeBaselineNbl(const RunInputs& in, const ModelTables& tables, RunResults& res,
                        BaselineMemo& memo) {
  ObliquityFactor(in, tables, res);
  if (memo.valid && SameBits(memo.T, in.T) && SameBits(memo.D, in.D) &&
      SameBits(memo.TDRAW, res.TDRAW) && SameBits(memo.QUAL, in.QUAL) &&
      SameBits(memo.WD3, res.WD3)) {
    res.BAND = memo.BAND;
    res.BANDCOEF = memo.BANDCOEF;
    res.BANDEXP = memo.BANDEXP;
    res.BANDCORR = memo.BANDCORR;
  } else {
    FindThicknessBand(in, tables, res);
    memo = {true,     in.T,         in.D,        res.TDRAW,    in.QUAL,          res.WD3,
            res.BAND, res.BANDCOEF, res.BANDEXP, res.BANDCORR, PowerLaw(in, res)};
  }
  FinishBaselineNbl(in, res, memo.law);
}

}  // namespace nbl
