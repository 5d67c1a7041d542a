// Printing of a fixed page: every line in order, each with a line end.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console/console.h"

namespace nbl {

// Prints the N lines of a page on the console, each followed by a line end.
template <std::size_t N>
void PrintPage(Console& con, const std::array<std::string_view, N>& page) {
  for (std::string_view line : page) con.PrintLine(line);
}

}  // namespace nbl
