// Baseline NBL: the bare-nosed M79 shot scaled to the run's projectile,
// plate and obliquity.
#pragma once

#include "records/run_results.h"
#include "records/run_inputs.h"
#include "model/model_tables.h"

namespace nbl {

// Writes BAND, BANDCOEF, BANDEXP, BANDCORR.
void FindThicknessBand(const RunInputs& in, const ModelTables& tables, RunResults& res);

// Writes NBLM79 (ft/s), the obliquity factor with its lookup values
// (OB25STEP, OB25FRAC, OBFAC, OBTERM and, from 45 degrees up, TD05STEP and
// TD05FRAC) and the band values. Prints nothing.
void ComputeBaselineNbl(const RunInputs& in, const ModelTables& tables, RunResults& res);

}  // namespace nbl
