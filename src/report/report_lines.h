// The report's line helpers: unit words and the screen width.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/console.h"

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

}  // namespace nbl
