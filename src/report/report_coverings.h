// The covering block of the report.
#pragma once

#include "console/console.h"
#include "records/run_inputs.h"
#include "records/run_results.h"

namespace nbl {

// Covering notes, full and penetrator weights, decapping thickness, the
// missing-coverings line and the windscreen, hood and AP cap lines.
void PrintCoverings(Console& con, const RunInputs& in, const RunResults& res);

}  // namespace nbl
