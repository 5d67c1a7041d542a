// The size and obliquity quantities of a run: derived by the entry dialog as
// soon as the weight and the obliquity are settled, read by the whole model.
#pragma once

#include "records/run_inputs.h"
#include "records/run_results.h"

namespace nbl {

// Reads D, WT; writes WD3 (lb/in^3), DSCALE, SIZEFAC.
void DeriveSizeQuantities(const RunInputs& in, RunResults& res);

// The size quantities of the last D and WT, for runs of many cases that
// share them (one per thread): the same values as derived afresh.
struct SizeMemo {
  bool valid = false;
  float D = 0;
  float WT = 0;
  float WD3 = 0;
  float DSCALE = 0;
  float SIZEFAC = 0;
};
// DeriveSizeQuantities, taken from `memo` when D and WT are its own.
void DeriveSizeQuantities(const RunInputs& in, RunResults& res, SizeMemo& memo);

// Reads OB, T, D; writes OBRAD (radians), COSOB, COS2OB, TDRAW (calibers).
void DeriveObliquityQuantities(const RunInputs& in, RunResults& res);

}  // namespace nbl
