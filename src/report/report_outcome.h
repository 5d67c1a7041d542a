// The outcome block of the report.
#pragma once

#include "console/console.h"
#include "records/run_inputs.h"
#include "records/run_results.h"

namespace nbl {

// V/TN ratio and verdict, energy density, penetration-mode lines and exit
// results (or the lines that say they are undefined).
void PrintOutcome(Console& con, const RunInputs& in, const RunResults& res);

}  // namespace nbl
