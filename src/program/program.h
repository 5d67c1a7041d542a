// The program driver: start-up, the introduction, the run loop and the end.
#pragma once

#include "console/console.h"
#include "console/keys.h"
#include "records/run_results.h"
#include "records/run_inputs.h"
#include "model/model_tables.h"

namespace nbl {

// Start-up: colours, text grid, clear, title, defaults, tables, the first
// introduction page, the optional further pages and the input header.
void StartUp(Console& con, RunInputs& in, RunResults& res, ModelTables& tables);

// One run: entry, key wait, computation, report.
void RunOnce(Console& con, RunInputs& in, RunResults& res, const ModelTables& tables);

// The whole program until a no to the another-run question. Ends early with
// EndOfInput when the input runs out.
void RunProgram(Console& con);

}  // namespace nbl
