#include "program/command_line.h"

#include <string_view>

namespace nbl {

namespace {

constexpr std::string_view kUsage =
    "Usage: nbl [--help | --version]\n"
    "\n"
    "The interactive calculator of the Navy Ballistic Limit for one projectile\n"
    "against one plate of homogeneous steel armour, with its verdict, energy, exit\n"
    "angle and remaining velocity.\n"
    "\n"
    "It takes no arguments: it asks for every entry in turn, at the terminal or from\n"
    "a script piped to its standard input. Numbers are lines ended by ENTER; the\n"
    "yes/no answers and the pauses are single keys, without ENTER.\n"
    "\n"
    "  -h, --help   show this usage and end\n"
    "  --version    show the version and end\n"
    "\n"
    "The manual: man nbl. Tables of cases from a file or the command line, with the\n"
    "same model: nbl-batch, installed beside nbl (man nbl-batch).\n";

}  // namespace

// Only a command line of exactly one of the two requests is one: "-x --help"
// is an error like "-x" alone.
std::optional<int> HandleCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
  if (argc <= 1) return std::nullopt;
  const std::string_view first = argv[1];
  if (argc == 2 && (first == "--help" || first == "-h")) {
    out << kUsage;
    return kExitAnswered;
  }
  if (argc == 2 && first == "--version") {
    out << "nbl " NBL_VERSION "\n";
    return kExitAnswered;
  }
  const bool known = first == "--help" || first == "-h" || first == "--version";
  err << "nbl: " << (known ? "one argument too many: " : "unknown argument: ")
      << (known ? argv[2] : argv[1]) << "\n\n"
      << kUsage;
  return kExitBadArgument;
}

}  // namespace nbl
