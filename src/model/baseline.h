// Baseline NBL: the bare-nosed M79 shot scaled to the run's projectile,
// plate and obliquity.
#pragma once

#include "records/run_results.h"
#include "records/run_inputs.h"
#include "model/model_tables.h"
#include "numeric/numeric.h"

namespace nbl {

// Writes BAND, BANDCOEF, BANDEXP, BANDCORR.
void FindThicknessBand(const RunInputs& in, const ModelTables& tables, RunResults& res);

// Writes NBLM79 (ft/s), the obliquity factor with its lookup values
// (OB25STEP, OB25FRAC, OBFAC, OBTERM and, from 45 degrees up, TD05STEP and
// TD05FRAC) and the band values. Prints nothing.
void ComputeBaselineNbl(const RunInputs& in, const ModelTables& tables, RunResults& res);

// The thickness band and the power law of the last plate, for runs of many
// cases that share T, D, QUAL and WT (one per thread; a sweep of the
// obliquity or the velocity): the same values as computed afresh, the power
// law's quotient kept unstored, as the formula holds it.
struct BaselineMemo {
  bool valid = false;
  float T = 0;  // what the band and the power law read
  float D = 0;
  float TDRAW = 0;
  float QUAL = 0;
  float WD3 = 0;
  int BAND = 0;  // what they give
  float BANDCOEF = 0;
  float BANDEXP = 0;
  float BANDCORR = 0;
  ext law = 0;  // (QUAL x TDRAW) ^ BANDEXP / WD3 ^ 0.5
};
// ComputeBaselineNbl, the band and the power law taken from `memo` when
// the plate and the projectile are its own.
void ComputeBaselineNbl(const RunInputs& in, const ModelTables& tables, RunResults& res,
                        BaselineMemo& memo);

}  // namespace nbl
