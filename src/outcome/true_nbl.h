// True NBL, nose-first NBL, penetration mode and verdict.
#pragma once

#include "records/run_results.h"
#include "records/run_inputs.h"
#include "model/model_tables.h"

namespace nbl {

// Reads USERNBL or NBLM79, CAPEFF, HOODEFF, WSEFF, EDGEHIT, EDGEDROP; writes
// TNRAW, TN (ft/s) and trueNblDefined (false when TN is not a finite
// positive value).
void ComputeTrueNbl(const RunInputs& in, RunResults& res);
// Only without an outside NBL: reads TNRAW, TN, TDRAW, OB, OBFAC and
// NoseFirstRatios; writes NFRAW, NF (ft/s). Outside the base-first region,
// and when trueNblDefined is false, NF = TN.
void ComputeNoseFirstNbl(const RunInputs& in, const ModelTables& tables, RunResults& res);
// Reads OB, USERNBL, TN, NF, V; writes PENMODE (0, -1, 1 or -2).
void ClassifyPenetration(const RunInputs& in, RunResults& res);
// Reads TN, NF, V, PENMODE; writes NFTN, VTN (4 decimals) and the verdict.
// When trueNblDefined is false: NFTN = VTN = 0 and NoCompletePenetration.
void DecideVerdict(const RunInputs& in, RunResults& res);

}  // namespace nbl
