// The report's blocks, each printing its lines in the order of the report.
// Internal to the report; PrintReport calls them in turn.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/console.h"
#include "records/run_results.h"
#include "records/run_inputs.h"

namespace nbl {

// The unit word after a number: the singular when the value shown is at
// most 1, the plural above 1.
inline const char* UnitWord(float shown, const char* one, const char* many) {
  return shown <= 1.0f ? one : many;
}

// The width of the screen; no report line runs past it.
inline constexpr std::size_t kReportWidth = 80;

// A line of two parts: printed as one line when it fits the screen, else
// broken after the first part (its trailing blank kept), the second part
// beginning the next line. Only entries far beyond the usual make the parts
// too long together.
inline void PrintLineOrBreak(Console& con, std::string_view first, std::string_view second) {
  if (first.size() + second.size() > kReportWidth) {
    con.PrintLine(first);
  } else {
    con.PrintText(first);
  }
  con.PrintLine(second);
}

// Covering notes, full and penetrator weights, decapping thickness, the
// missing-coverings line and the windscreen, hood and AP cap lines.
void PrintCoverings(Console& con, const RunInputs& in, const RunResults& res);

// True, user, M79 and nose-first NBL lines and the effect line.
void PrintNblLines(Console& con, const RunInputs& in, const RunResults& res);

// V/TN ratio and verdict, energy density, penetration-mode lines and exit
// results (or the lines that say they are undefined).
void PrintOutcome(Console& con, const RunInputs& in, const RunResults& res);

}  // namespace nbl
