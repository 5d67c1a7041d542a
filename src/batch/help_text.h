// The text of --help, and its reference part: every input and output column, the rules of
// the table, sweeps, solving, units and exit statuses. The column lines are
// made from the prompts' own descriptors, so that they say what is judged.
#pragma once

#include <string>

namespace nbl {

// The whole of --help: what the program does, its usage and options, then
// the reference part. Every line fits 80 columns.
std::string BatchHelpText();

}  // namespace nbl
