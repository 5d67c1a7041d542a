#include "batch/batch.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "batch/csv_input.h"
#include "batch/input_columns.h"
#include "batch/output_row.h"
#include "batch/table_case.h"

namespace nbl {

namespace {

// The most cases one run of the program may have.
constexpr long long kMaxCases = 1000000000000LL;

// The cells of a row as values; `error` set on a cell that is neither empty
// nor a value of its column.
void ReadCells(const InputTable& table, const InputRow& row, bool solvingThickness,
               TableCase& values, std::string& error) {
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (!table.columns[i]) continue;
    const InputColumn& column = kInputColumns[*table.columns[i]];
    if (!ReadsColumn(column, solvingThickness)) continue;
    if (!ReadCellText(column, row.cells[i], values[*table.columns[i]], error)) return;
  }
}

// Runs the cases of one input row: the row's values, or each point of the
// sweeps' grid over them.
class RowRunner {
 public:
  RowRunner(const BatchOptions& options, TableWriter& writer, std::FILE* err)
      : options_(options), writer_(writer), err_(err), index_(options.sweeps.size(), 0) {}

  bool AnyFailed() const { return failed_; }

  void Fail(long long row, const std::string& message) {
    ++caseNumber_;
    std::fprintf(err_, "nbl-batch: row %lld, case %lld: %s\n", row, caseNumber_, message.c_str());
    FillRow({caseNumber_, row, nullptr, message, SolveKind::NotSolved}, options_.units,
            options_.solveThickness, cells_);
    writer_.Row(cells_);
    failed_ = true;
  }

  void RunRow(long long row, const TableCase& values) {
    TableCase point = values;
    std::fill(index_.begin(), index_.end(), 0);
    for (;;) {
      for (std::size_t s = 0; s < options_.sweeps.size(); ++s) {
        const Sweep& sweep = options_.sweeps[s];
        point[sweep.column] = sweep.Value(index_[s]);
      }
      RunPoint(row, point);
      if (!Advance()) return;
    }
  }

 private:
  // The next grid point, the last sweep varying fastest; false after the last.
  bool Advance() {
    for (std::size_t s = index_.size(); s-- > 0;) {
      if (++index_[s] < options_.sweeps[s].count) return true;
      index_[s] = 0;
    }
    return false;
  }

  void RunPoint(long long row, const TableCase& values) {
    RunTableCase(values, options_.units, options_.solveThickness, options_.scanThickness, run_);
    if (!run_.error.empty()) {
      Fail(row, run_.error);
      return;
    }
    ++caseNumber_;
    FillRow({caseNumber_, row, &run_.result, {}, run_.solve}, options_.units,
            options_.solveThickness, cells_);
    writer_.Row(cells_);
  }

  const BatchOptions& options_;
  TableWriter& writer_;
  std::FILE* err_;
  std::vector<long long> index_;
  long long caseNumber_ = 0;
  bool failed_ = false;
  TableCaseRun run_;
  std::vector<Cell> cells_;
};

}  // namespace

int RunBatch(const BatchOptions& options, std::string_view input, std::FILE* out, std::FILE* err) {
  std::string error;
  const std::optional<InputTable> table = ReadInputTable(input, error);
  if (!table) {
    std::fprintf(err, "nbl-batch: input %s\n", error.c_str());
    return kExitUsage;
  }
  const std::size_t rows = table->hasHeader ? table->rows.size() : 1;
  const std::optional<long long> grid = GridSize(options.sweeps, kMaxCases);
  if (!grid || (rows > 0 && *grid > kMaxCases / static_cast<long long>(rows))) {
    std::fprintf(err, "nbl-batch: more than %lld cases\n", kMaxCases);
    return kExitUsage;
  }

  const std::unique_ptr<TableWriter> writer = MakeTableWriter(options.format, out);
  writer->Begin(OutputColumnNames(options.solveThickness));
  RowRunner runner(options, *writer, err);
  if (!table->hasHeader) {
    // No input at all: the start-up case (row 0), for sweeps over it.
    runner.RunRow(0, TableCase{});
  }
  for (const InputRow& row : table->rows) {
    TableCase values;
    std::string message = row.error;
    if (message.empty()) ReadCells(*table, row, options.solveThickness, values, message);
    if (!message.empty()) {
      // One failed row for the input row, whatever the sweeps.
      runner.Fail(row.row, message);
      continue;
    }
    runner.RunRow(row.row, values);
  }
  if (!writer->Finish()) {
    std::fprintf(err, "nbl-batch: cannot write the output\n");
    return kExitUsage;
  }
  return runner.AnyFailed() ? kExitCaseFailed : kExitOk;
}

}  // namespace nbl
