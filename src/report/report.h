// The printed report of one run.
#pragma once

#include "console/console.h"
#include "records/run_results.h"
#include "records/run_inputs.h"

namespace nbl {

// Clears the screen and prints the report of a computed run (ComputeRun).
void PrintReport(Console& con, const RunInputs& in, const RunResults& res);

}  // namespace nbl
