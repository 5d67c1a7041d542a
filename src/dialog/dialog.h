// The entry dialog: projectile, plate, obliquity, nose coverings, outside
// NBL and striking velocity.
#pragma once

#include "console/console.h"
#include "records/run_results.h"
#include "records/run_inputs.h"

namespace nbl {

// Asks every input of one run in order, fills RunInputs and the values the
// dialog derives (TD, the size and obliquity quantities, the cap values).
void RunEntryDialog(Console& con, RunInputs& in, RunResults& res);

}  // namespace nbl
