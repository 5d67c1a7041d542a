#include "batch/batch.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "batch/csv_input.h"
#include "batch/input_columns.h"
#include "batch/number_cell.h"
#include "batch/output_row.h"
#include "batch/table_case.h"

namespace nbl {

namespace {

// The failed cases whose messages go to standard error; the others are
// counted in the closing line.
constexpr long long kShownFailures = 10;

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

// The message of a row of an output table read back that says it failed:
// its own ERROR, so that it fails again and is not taken for a case of
// start-up values (its input cells are empty). Empty for any other row.
std::string FailedBefore(const InputTable& table, const InputRow& row) {
  if (!table.statusField || TrimBlanks(row.cells[*table.statusField]) != "failed") return {};
  const std::string_view error =
      table.errorField ? TrimBlanks(row.cells[*table.errorField]) : std::string_view{};
  return error.empty() ? std::string("the row read back is marked failed") : std::string(error);
}

// Runs the cases of one input row: the row's values, or each point of the
// sweeps' grid over them.
class RowRunner {
 public:
  RowRunner(const BatchOptions& options, TableWriter& writer, std::FILE* err)
      : options_(options), writer_(writer), err_(err), index_(options.sweeps.size(), 0) {}

  long long Failed() const { return failed_; }
  long long Cases() const { return caseNumber_; }

  void Fail(long long row, const std::string& message) {
    ++caseNumber_;
    if (failed_ < kShownFailures) {
      std::fprintf(err_, "nbl-batch: row %lld, case %lld: %s\n", row, caseNumber_,
                   message.c_str());
    }
    FillRow({caseNumber_, row, nullptr, message, SolveKind::NotSolved}, options_.units,
            options_.solveThickness, cells_);
    writer_.Row(cells_);
    ++failed_;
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
  long long failed_ = 0;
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
    if (message.empty()) message = FailedBefore(*table, row);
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
  if (runner.Failed() == 0) return kExitOk;
  std::fprintf(err, "nbl-batch: %lld of %lld cases failed%s\n", runner.Failed(), runner.Cases(),
               runner.Failed() > kShownFailures
                   ? " (the first shown above; every message is in the ERROR column)"
                   : "");
  return kExitCaseFailed;
}

}  // namespace nbl
