// An input file read whole, with its lines bounded: no table has a line
// near kMaxLineBytes, so a longer one (a file without line ends, such as
// /dev/zero) ends the reading with a reason before it fills the memory.
#pragma once

#include <cstddef>
#include <string>

namespace nbl {

inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

// The text of the file at `path`, or of standard input for "-"; false with
// `error` set (the reason) when it cannot be read or a line is too long.
bool ReadInputText(const std::string& path, std::string& text, std::string& error);

}  // namespace nbl
