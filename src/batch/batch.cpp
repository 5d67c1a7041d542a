#include "batch/batch.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "cases/csv_input.h"
#include "cases/input_columns.h"
#include "cases/number_cell.h"
#include "cases/output_row.h"
#include "batch/pivot_table.h"
#include "batch/progress.h"
#include "cases/table_case.h"

namespace nbl {

namespace {

// The failed cases whose messages go to standard error; the others are
// counted in the closing line.
constexpr long long kShownFailures = 10;

// The most cases one run of the program may have.
constexpr long long kMaxCases = 1000000000000LL;

// The most cases of one block, and the blocks in flight per thread: what a
// run holds in memory whatever its number of cases.
constexpr long long kBlockCases = 2048;
constexpr long long kBlocksPerJob = 4;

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

// The message of a row of an output table read back that says it failed
// (see the other FailedBefore).
std::string FailedBefore(const InputTable& table, const InputRow& row) {
  if (!table.statusField) return {};
  return nbl::FailedBefore(row.cells[*table.statusField],
                           table.errorField ? row.cells[*table.errorField] : std::string_view{});
}

// A header's units against the table's: empty when they agree.
std::string HeaderUnitsError(const InputTable& table, Units units) {
  for (std::size_t i = 0; i < table.units.size(); ++i) {
    if (!table.columns[i]) continue;
    std::string error = HeaderUnitError(kInputColumns[*table.columns[i]], table.units[i], units);
    if (!error.empty()) return error;
  }
  return {};
}

// The index of the output column of that name (either case).
std::optional<std::size_t> FindOutputColumn(const std::vector<std::string_view>& names,
                                            std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].size() != name.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k) {
      const char c = name[k] >= 'a' && name[k] <= 'z' ? char(name[k] - 'a' + 'A') : name[k];
      same = c == names[i][k];
    }
    if (same) return i;
  }
  return std::nullopt;
}

// Which input rows give which cases: a row that can be read gives the whole
// grid, one that cannot gives one failed case.
struct RunPlan {
  std::vector<const InputRow*> rows;  // null: the start-up case of an empty input
  std::vector<std::string> rowError;  // by row: the message of a row failing whole
  std::vector<long long> rowStart;    // the first case of each row (from 0), then the end
  long long Cases() const { return rowStart.back(); }
};

// False when the cases exceed kMaxCases.
bool PlanRun(const InputTable& table, const BatchOptions& options, long long grid,
             RunPlan& plan) {
  if (!table.hasHeader) plan.rows.push_back(nullptr);
  for (const InputRow& row : table.rows) plan.rows.push_back(&row);
  plan.rowError.resize(plan.rows.size());
  plan.rowStart.push_back(0);
  for (std::size_t r = 0; r < plan.rows.size(); ++r) {
    std::string& message = plan.rowError[r];
    if (plan.rows[r] != nullptr) {
      const InputRow& row = *plan.rows[r];
      message = row.error;
      if (message.empty()) message = FailedBefore(table, row);
      if (message.empty()) {
        TableCase values;
        ReadCells(table, row, options.solveThickness, values, message);
      }
    }
    const long long cases = message.empty() ? grid : 1;
    if (cases > kMaxCases - plan.rowStart.back()) return false;
    plan.rowStart.push_back(plan.rowStart.back() + cases);
  }
  return true;
}

struct FailedCase {
  long long caseNumber = 0;
  long long row = 0;
  std::string message;
};

// The output of one block of cases: the text of its rows, and its failed
// cases (the messages of the first few).
struct BlockOutput {
  RowText text;
  long long rows = 0;
  long long failed = 0;
  std::vector<FailedCase> shown;
};

// Runs blocks of cases, one thread's share: locates each case's row and grid
// point, runs it and formats its row.
class CaseRunner {
 public:
  CaseRunner(const BatchOptions& options, const InputTable& table, const RunPlan& plan,
             std::unique_ptr<RowFormatter> formatter)
      : options_(options), table_(table), plan_(plan), formatter_(std::move(formatter)) {}

  // The cases [first, end) (from 0).
  void Run(long long first, long long end, BlockOutput& out) {
    out.text.Clear();
    out.rows = 0;
    out.failed = 0;
    out.shown.clear();
    std::size_t r = static_cast<std::size_t>(
        std::upper_bound(plan_.rowStart.begin(), plan_.rowStart.end(), first) -
        plan_.rowStart.begin() - 1);
    for (long long k = first; k < end; ++k) {
      while (k >= plan_.rowStart[r + 1]) ++r;
      const InputRow* row = plan_.rows[r];
      const long long rowNumber = row != nullptr ? row->row : 0;
      const long long caseNumber = k + 1;
      if (!plan_.rowError[r].empty()) {
        Fail(caseNumber, rowNumber, plan_.rowError[r], out);
        continue;
      }
      if (r != loadedRow_) {
        // The row's cells read and converted once for all its grid.
        values_ = TableCase{};
        std::string unused;
        if (row != nullptr) ReadCells(table_, *row, options_.solveThickness, values_, unused);
        inputs_ = ToCaseInputs(values_, options_.units);
        loadedRow_ = r;
      }
      // The grid point, the last sweep varying fastest.
      long long index = k - plan_.rowStart[r];
      for (std::size_t s = options_.sweeps.size(); s-- > 0;) {
        const Sweep& sweep = options_.sweeps[s];
        point_[s] = sweep.Value(index % sweep.count);
        SetCaseInput(inputs_, sweep.column, point_[s], options_.units);
        index /= sweep.count;
      }
      const auto pointValues = [this] {
        TableCase values = values_;
        for (std::size_t s = 0; s < options_.sweeps.size(); ++s) {
          values[options_.sweeps[s].column] = point_[s];
        }
        return values;
      };
      RunTableCase(inputs_, pointValues, options_.units, options_.solveThickness,
                   options_.scanThickness, memo_, run_);
      if (!run_.error.empty()) {
        Fail(caseNumber, rowNumber, run_.error, out);
        continue;
      }
      FillRow({caseNumber, rowNumber, &run_.result, {}, run_.solve}, options_.units,
              options_.solveThickness, cells_);
      formatter_->Row(cells_, out.text);
      ++out.rows;
    }
  }

 private:
  void Fail(long long caseNumber, long long row, const std::string& message, BlockOutput& out) {
    FillRow({caseNumber, row, nullptr, message, SolveKind::NotSolved}, options_.units,
            options_.solveThickness, cells_);
    formatter_->Row(cells_, out.text);
    ++out.rows;
    if (out.failed++ < kShownFailures) out.shown.push_back({caseNumber, row, message});
  }

  const BatchOptions& options_;
  const InputTable& table_;
  const RunPlan& plan_;
  std::unique_ptr<RowFormatter> formatter_;
  std::size_t loadedRow_ = static_cast<std::size_t>(-1);
  TableCase values_;           // the row's values
  CaseInputs inputs_;          // the case in the model's units
  std::vector<double> point_ = std::vector<double>(options_.sweeps.size());  // the swept values
  EntryMemo memo_;
  TableCaseRun run_;
  std::vector<Cell> cells_;
};

// Runs `blocks` blocks of cases on `runners.size()` threads, at most a few
// blocks per thread ahead of the one written, and hands each finished block
// to `consume` in order, on this thread.
template <typename Consume>
void RunBlocksInOrder(std::vector<std::unique_ptr<CaseRunner>>& runners, long long blocks,
                      long long total, long long blockCases, Consume consume) {
  const auto range = [&](long long b, long long& first, long long& end) {
    first = b * blockCases;
    end = std::min(total, first + blockCases);
  };
  if (runners.size() == 1) {
    BlockOutput out;
    for (long long b = 0; b < blocks; ++b) {
      long long first;
      long long end;
      range(b, first, end);
      runners[0]->Run(first, end, out);
      consume(out);
    }
    return;
  }
  const long long window = kBlocksPerJob * static_cast<long long>(runners.size());
  std::vector<BlockOutput> slots(static_cast<std::size_t>(window));
  std::vector<char> ready(static_cast<std::size_t>(window), 0);
  std::mutex mutex;
  std::condition_variable blockReady;
  std::condition_variable slotFree;
  long long claimed = 0;
  long long written = 0;
  bool stop = false;
  std::exception_ptr fault;
  const auto work = [&](CaseRunner& runner) {
    for (;;) {
      long long b;
      {
        std::unique_lock<std::mutex> lock(mutex);
        slotFree.wait(lock, [&] { return stop || claimed >= blocks || claimed < written + window; });
        if (stop || claimed >= blocks) return;
        b = claimed++;
      }
      const std::size_t slot = static_cast<std::size_t>(b % window);
      try {
        long long first;
        long long end;
        range(b, first, end);
        runner.Run(first, end, slots[slot]);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!fault) fault = std::current_exception();
        stop = true;
        blockReady.notify_all();
        slotFree.notify_all();
        return;
      }
      {
        std::lock_guard<std::mutex> lock(mutex);
        ready[slot] = 1;
      }
      blockReady.notify_all();
    }
  };
  std::vector<std::thread> threads;
  for (std::unique_ptr<CaseRunner>& runner : runners) {
    threads.emplace_back(work, std::ref(*runner));
  }
  for (long long b = 0; b < blocks; ++b) {
    const std::size_t slot = static_cast<std::size_t>(b % window);
    {
      std::unique_lock<std::mutex> lock(mutex);
      blockReady.wait(lock, [&] { return stop || ready[slot] != 0; });
      if (stop) break;
    }
    consume(slots[slot]);
    {
      std::lock_guard<std::mutex> lock(mutex);
      ready[slot] = 0;
      ++written;
    }
    slotFree.notify_all();
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    stop = true;
  }
  slotFree.notify_all();
  for (std::thread& t : threads) t.join();
  if (fault) std::rethrow_exception(fault);
}

int UsageError(std::FILE* err, const std::string& message) {
  std::fprintf(err, "nbl-batch: %s\n", message.c_str());
  return kExitUsage;
}

}  // namespace

int RunBatch(const BatchOptions& options, std::string_view input, std::FILE* out, std::FILE* err) {
  std::string error;
  const std::optional<InputTable> table = ReadInputTable(input, error);
  if (!table) return UsageError(err, "input " + error);
  error = HeaderUnitsError(*table, options.units);
  if (!error.empty()) return UsageError(err, "input header: " + error);

  // The output columns, and those written.
  const std::vector<std::string_view> columnNames = OutputColumnNames(options.solveThickness);
  std::vector<std::string> names;
  for (const OutputColumnHelp& c : OutputColumnsHelp(options.solveThickness)) {
    std::string name(c.name);
    const std::string_view unit = UnitSymbol(options.units, c.quantity);
    if (options.headerUnits && !unit.empty()) {
      name += '[';
      name += unit;
      name += ']';
    }
    names.push_back(std::move(name));
  }
  const auto column = [&](const std::string& option, const std::string& name,
                          std::size_t& index) {
    const std::optional<std::size_t> found = FindOutputColumn(columnNames, name);
    if (!found) {
      error = option + ": no output column named '" + name + "'" +
              (options.solveThickness || FindOutputColumn(OutputColumnNames(true), name) == std::nullopt
                   ? ""
                   : " (SOLVE comes with --solve T)");
      return false;
    }
    index = *found;
    return true;
  };
  std::vector<std::size_t> chosen;
  for (const std::string& name : options.columns) {
    std::size_t index;
    if (!column("--columns", name, index)) return UsageError(err, error);
    chosen.push_back(index);
  }
  if (options.pivot && !options.columns.empty()) {
    return UsageError(err, "--pivot makes its own columns: it does not take --columns");
  }
  if (options.pivot && options.format != TableFormat::Csv && options.format != TableFormat::Text) {
    return UsageError(err, "--pivot writes csv or text");
  }
  if (!options.pivot && options.format == TableFormat::Text) {
    return UsageError(err, "--format text is the form of a --pivot table");
  }
  std::array<std::size_t, 3> pivot{};
  if (options.pivot) {
    if (!column("--pivot", options.pivot->row, pivot[0]) ||
        !column("--pivot", options.pivot->column, pivot[1]) ||
        !column("--pivot", options.pivot->value, pivot[2])) {
      return UsageError(err, error);
    }
  }

  const std::optional<long long> grid = GridSize(options.sweeps, kMaxCases);
  RunPlan plan;
  if (!grid || !PlanRun(*table, options, *grid, plan)) {
    return UsageError(err, "more than " + std::to_string(kMaxCases) + " cases");
  }
  const long long total = plan.Cases();
  if (options.countOnly) {
    std::fprintf(out, "%lld\n", total);
    return std::fflush(out) == 0 ? kExitOk : UsageError(err, "cannot write the output");
  }

  const std::unique_ptr<TableWriter> writer =
      options.pivot ? MakePivotWriter(options.format, out, *FindOutputColumn(columnNames, "STATUS"),
                                      pivot[0], pivot[1], pivot[2])
                    : MakeTableWriter(options.format, out, chosen);
  writer->Begin(names);

  // Blocks small enough for every thread to have several.
  const unsigned jobs = std::max(1u, options.jobs);
  const long long blockCases =
      std::clamp<long long>(total / (static_cast<long long>(jobs) * 8), 16, kBlockCases);
  const long long blocks = (total + blockCases - 1) / blockCases;
  std::vector<std::unique_ptr<CaseRunner>> runners;
  for (unsigned j = 0; j < std::max(1LL, std::min<long long>(jobs, blocks)); ++j) {
    runners.push_back(std::make_unique<CaseRunner>(options, *table, plan, writer->Formatter()));
  }

  Progress progress(options.progress, err, total, options.progressAfter);
  long long done = 0;
  long long failed = 0;
  long long shown = 0;
  RunBlocksInOrder(runners, blocks, total, blockCases, [&](BlockOutput& block) {
    for (const FailedCase& f : block.shown) {
      if (shown >= kShownFailures) break;
      progress.Erase();
      std::fprintf(err, "nbl-batch: row %lld, case %lld: %s\n", f.row, f.caseNumber,
                   f.message.c_str());
      ++shown;
    }
    failed += block.failed;
    writer->Rows(block.text.View(), block.rows);
    done += block.rows;
    progress.Update(done);
  });
  progress.Erase();
  error.clear();
  if (!writer->Finish(error)) {
    return UsageError(err, error.empty() ? "cannot write the output" : error);
  }
  if (failed == 0) return kExitOk;
  std::fprintf(err, "nbl-batch: %lld of %lld cases failed%s\n", failed, total,
               failed > kShownFailures
                   ? " (the first shown above; every message is in the ERROR column)"
                   : "");
  return kExitCaseFailed;
}

}  // namespace nbl
