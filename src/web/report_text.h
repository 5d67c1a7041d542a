// The report of one run as text, exactly as the console program prints it
// to a pipe (without the clear screen before it).
#pragma once

#include <string>

#include "records/run_inputs.h"
#include "records/run_results.h"

namespace nbl::web {

std::string ReportText(const RunInputs& in, const RunResults& res);

}  // namespace nbl::web
