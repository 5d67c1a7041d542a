// One run's whole computation, in the model's order: baseline NBL, covering
// effects, cap effects (unless the windscreen stayed undamaged), true NBL,
// nose-first NBL (only without an outside NBL), mode, verdict, and the
// energy and exit results of the cases that have them. Prints nothing.
#pragma once

#include "driver/run_results.h"
#include "entry/run_inputs.h"
#include "model/model_tables.h"

namespace nbl {

void ComputeRun(RunInputs& in, const ModelTables& tables, RunResults& res);

}  // namespace nbl
