// The NBL block of the report.
#pragma once

#include "console/console.h"
#include "records/run_inputs.h"
#include "records/run_results.h"

namespace nbl {

// True, user, M79 and nose-first NBL lines and the effect line.
void PrintNblLines(Console& con, const RunInputs& in, const RunResults& res);

}  // namespace nbl
