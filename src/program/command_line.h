// The calculator's command line. It takes its entries at the terminal or
// from a script on standard input, so the only arguments are the requests
// for its usage and its version.
#pragma once

#include <optional>
#include <ostream>

namespace nbl {

// Exit statuses of the command line.
inline constexpr int kExitAnswered = 0;
inline constexpr int kExitBadArgument = 2;

// Without arguments, nothing: the calculator starts. --help (-h) writes the
// usage and --version the version to `out`, and the program ends with
// status 0; any other argument writes an error and the usage to `err`, and
// the program ends with status 2. Returns the status to end with.
std::optional<int> HandleCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);

}  // namespace nbl
