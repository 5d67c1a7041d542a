// The batch program's work, without its command line: read the cases, expand
// the sweeps, run (or solve) every case, write the table and the messages.
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

#include "batch/sweep.h"
#include "batch/table_writer.h"
#include "batch/units.h"

namespace nbl {

struct BatchOptions {
  TableFormat format = TableFormat::Csv;
  Units units = Units::Imperial;
  std::vector<Sweep> sweeps;
  bool solveThickness = false;  // --solve T
  bool scanThickness = false;   // --thickest: the thickest penetrated plate of the grid
};

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitCaseFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs every case of the CSV text `input` (see csv_input.h; a text without
// any line is one case of start-up values) and writes the table to `out`,
// one row per case, and one message per failed case to `err`. Returns
// kExitOk, kExitCaseFailed when a case failed, or kExitUsage when the input
// as a whole is unusable (its header) or the output cannot be written.
int RunBatch(const BatchOptions& options, std::string_view input, std::FILE* out, std::FILE* err);

}  // namespace nbl
