// The reference part of --help: every input and output column, the rules of
// the table, sweeps, solving, units and exit statuses. The column lines are
// made from the prompts' own descriptors, so that they say what is judged.
#pragma once

#include <string>

namespace nbl {

std::string BatchHelpText();

}  // namespace nbl
