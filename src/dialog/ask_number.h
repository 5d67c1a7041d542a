// AskNumber: the one discipline of every numeric prompt of the dialog.
//
// ENTER alone keeps the field and echoes it; any other line is converted and
// judged (JudgeEntry); an illegal entry silently stores the reset value and
// shows the same prompt again.
#pragma once

#include "console/console.h"
#include "entry/number_prompt.h"
#include "entry/order_of_asking.h"
#include "records/run_inputs.h"

namespace nbl {

// Runs the prompt until a legal entry or an accepted ENTER; the field then
// holds the kept, or the legal rounded, value.
Answer AskNumber(Console& con, RunInputs& in, const NumberPrompt& prompt);

// Prints label, the value and the unit word (singular for a value of at
// most 1), or the line end right after the value when there is no unit.
void PrintEcho(Console& con, const Echo& echo, float value);

}  // namespace nbl
