// True NBL, nose-first NBL, penetration mode and verdict.
#pragma once

#include "driver/run_results.h"
#include "entry/run_inputs.h"
#include "model/model_tables.h"

namespace nbl {

// Writes TNRAW, TN (and TNDEFINED).
void ComputeTrueNbl(const RunInputs& in, RunResults& res);
// Only without an outside NBL: writes NFRAW, NF.
void ComputeNoseFirstNbl(const RunInputs& in, const ModelTables& tables, RunResults& res);
// Writes PENMODE.
void ClassifyPenetration(const RunInputs& in, RunResults& res);
// Writes NFTN, VTN and the verdict.
void DecideVerdict(const RunInputs& in, RunResults& res);

}  // namespace nbl
