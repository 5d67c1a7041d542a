// The size and obliquity quantities of a run: derived by the entry dialog as
// soon as the weight and the obliquity are settled, read by the whole model.
#pragma once

#include "records/run_inputs.h"
#include "records/run_results.h"

namespace nbl {

// Reads D, WT; writes WD3 (lb/in^3), DSCALE, SIZEFAC.
void DeriveSizeQuantities(const RunInputs& in, RunResults& res);

// Reads OB, T, D; writes OBRAD (radians), COSOB, COS2OB, TDRAW (calibers).
void DeriveObliquityQuantities(const RunInputs& in, RunResults& res);

}  // namespace nbl
