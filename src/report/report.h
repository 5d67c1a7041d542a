// The printed report of one run.
#pragma once

#include "driver/console.h"
#include "driver/run_results.h"
#include "entry/run_inputs.h"

namespace nbl {

// Clears the screen and prints the report. Writes EDGEUSED, nothing else.
void PrintReport(Console& con, const RunInputs& in, RunResults& res);

}  // namespace nbl
