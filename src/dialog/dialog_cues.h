// What the entry dialog prints at each cue of the order of asking.
#pragma once

#include "console/console.h"
#include "entry/order_of_asking.h"
#include "records/run_inputs.h"
#include "records/run_results.h"

namespace nbl {

// Prints the dialog's lines for the cue: the notes between the prompts, the
// limits and values just derived, the echoes of covering weights kept by
// ENTER. Some cues print nothing but an empty line.
void ShowCue(Console& con, Cue cue, const RunInputs& in, const RunResults& res);

}  // namespace nbl
