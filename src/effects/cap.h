// AP cap effects: the shattered and the intact cap effect.
#pragma once

#include "records/run_results.h"
#include "records/run_inputs.h"
#include "model/model_tables.h"

namespace nbl {

// Writes CAPEFF, CAPSHATTERED, CAPRATIO, CAPRATIOM1, INTSTEP, INTFRAC and,
// for a shattered cap, PENWT and WSDESTROYED. In a run without a cap it
// returns every cap entry to its default (ResetCapEntries).
void ComputeCapEffects(RunInputs& in, const ModelTables& tables, RunResults& res);

}  // namespace nbl
