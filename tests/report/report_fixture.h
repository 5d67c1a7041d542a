// Run records entered through the order of asking with hand-filled results,
// and a helper that prints the report into lines.
#pragma once

#include <string>
#include <vector>

#include "records/run_results.h"
#include "records/run_inputs.h"

namespace nbl::test {

struct Records {
  RunInputs in;
  RunResults res;
};

// The start-up run: 3-inch, 15-pound shot against 3 inches of plate at
// normal, no coverings, the M79 model, 1500 ft/s; TN = 1583, no complete
// penetration.
Records StartUpRun();

// A hard cap #1 of 20 % with its default entries on the start-up run,
// attached, intact and edge effects not allowed.
Records CapRun();

// The report's lines of the run with EDGEUSED as the computation leaves it,
// without the form feed of the screen clearing and without the line end of
// the last line.
std::vector<std::string> ReportLines(const Records& run);

// The first line that begins with prefix, or "<none: prefix>".
std::string LineStartingWith(const std::vector<std::string>& lines, const std::string& prefix);

}  // namespace nbl::test
