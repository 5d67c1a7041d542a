#include "cases/block_run.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <thread>

#include "cases/input_columns.h"
#include "cases/table_case.h"

namespace nbl {

namespace {

// The words of the text columns, each set whole, so that a column of
// categories knows every word it can hold, not only those of one block.
std::vector<std::string_view> VerdictWords() {
  std::vector<std::string_view> words;
  for (PenetrationVerdict v :
       {PenetrationVerdict::NoCompletePenetration, PenetrationVerdict::BaseFirst,
        PenetrationVerdict::NoseFirst, PenetrationVerdict::AboveMaximum}) {
    words.push_back(VerdictWord(v));
  }
  return words;
}

std::vector<std::string_view> FateWords() {
  std::vector<std::string_view> words;
  for (CoveringFate f : {CoveringFate::None, CoveringFate::Attached, CoveringFate::Separated,
                         CoveringFate::Decapped, CoveringFate::Destroyed, CoveringFate::Shattered}) {
    words.push_back(FateWord(f));
  }
  return words;
}

std::vector<std::string_view> SolveWords() {
  std::vector<std::string_view> words;
  for (SolveKind k : {SolveKind::Boundary, SolveKind::Thickest, SolveKind::None}) {
    words.push_back(SolveWord(k));
  }
  return words;
}

bool Contains(const std::vector<std::string_view>& words, std::string_view w) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

// The cases to run: every row's cells read again (they were judged by
// PlanBlock), then the grid point's values.
class BlockRunner {
 public:
  BlockRunner(const Block& block, const BlockPlan& plan, const std::vector<BlockSink>& sinks)
      : block_(block),
        plan_(plan),
        sinks_(sinks),
        columns_(BlockOutputColumns(block.solvingThickness)),
        grid_(1) {
    for (const BlockAxis& axis : block.axes) grid_ *= axis.Count();
    if (sinks_.size() != columns_.size()) throw std::invalid_argument("one sink per output column");
  }

  // Runs the cases [first, end), collecting the Text cells in `texts`.
  void Run(long long first, long long end, std::vector<BlockText>& texts) const {
    TableCaseRun run;
    std::vector<Cell> cells;
    for (long long k = first; k < end; ++k) {
      long long row = 0;
      long long point = 0;
      Locate(k, row, point);
      const long long rowNumber = block_.rowNumbers.empty() ? row : block_.rowNumbers[row];
      OutputCase out{block_.firstCase + k, rowNumber, nullptr, {}, SolveKind::NotSolved};
      if (!plan_.rowError.empty() && !plan_.rowError[row].empty()) {
        out.error = plan_.rowError[row];
      } else {
        RunTableCase(Values(row, point), block_.units, block_.solvingThickness,
                     block_.scanThickness, run);
        out.result = &run.result;
        out.error = run.error;
        out.solve = run.solve;
      }
      FillRow(out, block_.units, block_.solvingThickness, cells);
      Scatter(k, cells, texts);
    }
  }

 private:
  void Locate(long long k, long long& row, long long& point) const {
    if (plan_.rowStart.empty()) {
      row = k / grid_;
      point = k % grid_;
      return;
    }
    row = std::upper_bound(plan_.rowStart.begin(), plan_.rowStart.end(), k) -
          plan_.rowStart.begin() - 1;
    point = k - plan_.rowStart[row];
  }

  TableCase Values(long long row, long long point) const {
    TableCase values;
    std::string unused;
    for (const BlockInput& input : block_.inputs) {
      const InputColumn& column = kInputColumns[input.column];
      if (!ReadsColumn(column, block_.solvingThickness)) continue;
      std::optional<double>& value = values[input.column];
      if (!input.numbers.empty()) {
        const double cell = input.numbers.size() == 1 ? input.numbers[0] : input.numbers[row];
        ReadCellNumber(column, cell, value, unused);
      } else {
        const std::string& cell = input.texts.size() == 1 ? input.texts[0] : input.texts[row];
        ReadCellText(column, cell, value, unused);
      }
    }
    // The last axis varies fastest.
    for (std::size_t a = block_.axes.size(); a-- > 0;) {
      const BlockAxis& axis = block_.axes[a];
      const long long count = axis.Count();
      std::optional<double>& value = values[axis.column];
      value.reset();
      ReadCellNumber(kInputColumns[axis.column], axis.Value(point % count), value, unused);
      point /= count;
    }
    return values;
  }

  void Scatter(long long k, const std::vector<Cell>& cells, std::vector<BlockText>& texts) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const Cell& cell = cells[i];
      const BlockSink& sink = sinks_[i];
      const bool empty = cell.kind == Cell::Kind::Empty;
      switch (columns_[i].type) {
        case BlockColumnType::Number:
          if (!empty && cell.kind != Cell::Kind::Number) Mismatch(i);
          sink.numbers[k] = empty ? NAN : cell.number;
          sink.empty[k] = empty;
          break;
        case BlockColumnType::Integer:
          if (!empty && cell.kind != Cell::Kind::Integer) Mismatch(i);
          sink.integers[k] = empty ? 0 : cell.integer;
          sink.empty[k] = empty;
          break;
        case BlockColumnType::Category: {
          if (empty) {
            sink.codes[k] = -1;
            break;
          }
          const std::vector<std::string_view>& words = columns_[i].categories;
          const auto found = std::find(words.begin(), words.end(), cell.text);
          if (cell.kind != Cell::Kind::Text || found == words.end()) Mismatch(i);
          sink.codes[k] = static_cast<std::int16_t>(found - words.begin());
          break;
        }
        case BlockColumnType::Text:
          if (!empty) texts.push_back({k, i, std::string(cell.text)});
          break;
      }
    }
  }

  [[noreturn]] void Mismatch(std::size_t column) const {
    throw std::logic_error("output column " + std::string(columns_[column].name) +
                           ": a cell of another type than its column");
  }

  const Block& block_;
  const BlockPlan& plan_;
  const std::vector<BlockSink>& sinks_;
  std::vector<BlockOutputColumn> columns_;
  long long grid_;
};

}  // namespace

std::vector<BlockOutputColumn> BlockOutputColumns(bool solving) {
  // A column's type is the kind of its cells in a case that ran (solved) and
  // in a failed one; a column empty in both holds numbers.
  TableCaseRun run;
  RunTableCase(TableCase{}, Units::Imperial, false, false, run);
  std::vector<Cell> ran;
  std::vector<Cell> failed;
  FillRow({1, 0, &run.result, {}, SolveKind::Boundary}, Units::Imperial, solving, ran);
  FillRow({1, 0, nullptr, "failed", SolveKind::NotSolved}, Units::Imperial, solving, failed);
  const std::vector<std::string_view> names = OutputColumnNames(solving);
  const std::array<std::vector<std::string_view>, 3> wordSets = {VerdictWords(), FateWords(),
                                                                 SolveWords()};
  std::vector<BlockOutputColumn> columns;
  for (std::size_t i = 0; i < names.size(); ++i) {
    BlockOutputColumn c{names[i], BlockColumnType::Number, {}};
    const Cell::Kind kind = ran[i].kind != Cell::Kind::Empty ? ran[i].kind : failed[i].kind;
    if (kind == Cell::Kind::Integer) c.type = BlockColumnType::Integer;
    if (kind == Cell::Kind::Text && ran[i].kind != Cell::Kind::Text) c.type = BlockColumnType::Text;
    if (ran[i].kind == Cell::Kind::Text) {
      c.type = BlockColumnType::Category;
      // The first set holding the word ("none" is a fate before it is a
      // solving's outcome).
      for (const std::vector<std::string_view>& words : wordSets) {
        if (Contains(words, ran[i].text)) {
          c.categories = words;
          break;
        }
      }
      for (const Cell* cell : {&ran[i], &failed[i]}) {
        if (cell->kind == Cell::Kind::Text && !Contains(c.categories, cell->text)) {
          c.categories.push_back(cell->text);
        }
      }
    }
    columns.push_back(std::move(c));
  }
  return columns;
}

bool CheckAxisValues(const BlockAxis& axis, std::string& error) {
  const InputColumn& column = kInputColumns[axis.column];
  for (double v : axis.values) {
    std::optional<double> value;
    if (!ReadCellNumber(column, v, value, error)) return false;
  }
  return true;
}

std::optional<BlockPlan> PlanBlock(const Block& block, long long limit, std::string& error) {
  if (block.rows < 0) {
    error = "a negative number of rows";
    return std::nullopt;
  }
  std::array<bool, kInputColumnCount> given{};
  for (const BlockInput& input : block.inputs) {
    const std::string name(kInputColumns.at(input.column).name);
    const std::size_t length = input.numbers.empty() ? input.texts.size() : input.numbers.size();
    if (length != 1 && static_cast<long long>(length) != block.rows) {
      error = "column " + name + ": " + std::to_string(length) + " values for " +
              std::to_string(block.rows) + " rows";
      return std::nullopt;
    }
    if (given[input.column]) {
      error = "column " + name + " given twice";
      return std::nullopt;
    }
    given[input.column] = true;
  }
  if (!block.rowNumbers.empty() && static_cast<long long>(block.rowNumbers.size()) != block.rows) {
    error = "one row number per row";
    return std::nullopt;
  }

  long long grid = 1;
  std::vector<std::size_t> swept;
  for (const BlockAxis& axis : block.axes) {
    const InputColumn& column = kInputColumns.at(axis.column);
    const std::string name(column.name);
    error = SweptColumnError(swept, axis.column, block.solvingThickness);
    if (!error.empty()) {
      error = "sweep " + name + ": " + error;
      return std::nullopt;
    }
    swept.push_back(axis.column);
    if (axis.Count() < 1) {
      error = "sweep " + name + ": no values";
      return std::nullopt;
    }
    if (axis.Count() > limit / grid) {
      error = "more than " + std::to_string(limit) + " cases";
      return std::nullopt;
    }
    grid *= axis.Count();
  }

  const auto rowsOf = [&block](const std::vector<std::string>& cells) {
    return cells.empty() || static_cast<long long>(cells.size()) == block.rows;
  };
  if (!rowsOf(block.status) || !rowsOf(block.error)) {
    error = "one STATUS and ERROR cell per row";
    return std::nullopt;
  }

  // Each row's cells judged: a row with a cell that is no value of its
  // column, or a row read back that failed, is one failed case, whatever
  // the sweeps.
  BlockPlan plan;
  std::vector<std::string> rowError;
  long long failedRows = 0;
  for (long long row = 0; row < block.rows; ++row) {
    std::string message;
    if (!block.status.empty()) {
      message = FailedBefore(block.status[row], block.error.empty() ? std::string_view{}
                                                                    : block.error[row]);
    }
    for (const BlockInput& input : block.inputs) {
      if (!message.empty()) break;
      const InputColumn& column = kInputColumns[input.column];
      if (!ReadsColumn(column, block.solvingThickness)) continue;
      std::optional<double> value;
      const bool read =
          !input.numbers.empty()
              ? ReadCellNumber(column, input.numbers[input.numbers.size() == 1 ? 0 : row], value,
                               message)
              : ReadCellText(column, input.texts[input.texts.size() == 1 ? 0 : row], value,
                             message);
      if (!read) break;
    }
    if (message.empty()) continue;
    if (rowError.empty()) rowError.resize(block.rows);
    rowError[row] = std::move(message);
    ++failedRows;
  }
  const long long goodRows = block.rows - failedRows;
  if (goodRows > 0 && grid > (limit - failedRows) / goodRows) {
    error = "more than " + std::to_string(limit) + " cases";
    return std::nullopt;
  }
  plan.cases = goodRows * grid + failedRows;
  if (!rowError.empty()) {
    plan.rowStart.resize(block.rows + 1);
    long long start = 0;
    for (long long row = 0; row < block.rows; ++row) {
      plan.rowStart[row] = start;
      start += rowError[row].empty() ? grid : 1;
    }
    plan.rowStart[block.rows] = start;
  }
  plan.rowError = std::move(rowError);
  return plan;
}

std::vector<BlockText> RunBlock(const Block& block, const BlockPlan& plan,
                                const std::vector<BlockSink>& sinks) {
  const BlockRunner runner(block, plan, sinks);
  // Cases are handed out in chunks; each thread writes only its own cases'
  // cells and collects its own texts.
  constexpr long long kChunk = 1024;
  const long long chunks = (plan.cases + kChunk - 1) / kChunk;
  const unsigned jobs =
      static_cast<unsigned>(std::clamp<long long>(block.jobs, 1, std::max(1LL, chunks)));
  std::atomic<long long> next{0};
  std::vector<std::vector<BlockText>> texts(jobs);
  std::vector<std::exception_ptr> faults(jobs);
  const auto work = [&](unsigned job) {
    try {
      for (long long c; (c = next.fetch_add(1)) < chunks;) {
        runner.Run(c * kChunk, std::min(plan.cases, (c + 1) * kChunk), texts[job]);
      }
    } catch (...) {
      faults[job] = std::current_exception();
      next = chunks;
    }
  };
  if (jobs == 1) {
    work(0);
  } else {
    std::vector<std::thread> threads;
    for (unsigned j = 0; j < jobs; ++j) threads.emplace_back(work, j);
    for (std::thread& t : threads) t.join();
  }
  for (const std::exception_ptr& fault : faults) {
    if (fault) std::rethrow_exception(fault);
  }
  std::vector<BlockText> all;
  for (std::vector<BlockText>& t : texts) all.insert(all.end(), t.begin(), t.end());
  std::sort(all.begin(), all.end(),
            [](const BlockText& a, const BlockText& b) { return a.index < b.index; });
  return all;
}

}  // namespace nbl
