// Sweeps: --sweep NAME=FROM:TO:STEP gives an input column the values FROM,
// FROM + STEP, ... up to TO (within a millionth of a step, so that decimal
// steps reach TO), in the table's units. Several sweeps make a grid, the
// first sweep varying slowest; every input row is expanded into the whole
// grid, the swept columns replacing the row's own values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nbl {

struct Sweep {
  std::size_t column = 0;  // index in kInputColumns
  double from = 0;
  double step = 0;
  long long count = 0;  // number of values, at least 1

  // Value k (0 to count - 1): FROM + k x STEP, computed afresh each time so
  // that no rounding error accumulates.
  double Value(long long k) const { return from + static_cast<double>(k) * step; }
};

// Parses one NAME=FROM:TO:STEP. On failure returns none and sets `error`.
// STEP must not be 0 and must lead from FROM towards TO; a yes/no column
// takes only the values 0 and 1.
std::optional<Sweep> ParseSweep(std::string_view definition, std::string& error);

// The number of grid points of the sweeps (1 without sweeps); none when it
// exceeds `limit`.
std::optional<long long> GridSize(const std::vector<Sweep>& sweeps, long long limit);

// The rules between the sweeps of one table: a column is swept once, and the
// thickness is not swept while it is solved for. Empty when `column` may be
// swept after the columns `earlier`; else why not, for the caller to put
// after the sweep's own name.
std::string SweptColumnError(const std::vector<std::size_t>& earlier, std::size_t column,
                             bool solvingThickness);

}  // namespace nbl
