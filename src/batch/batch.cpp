#include "batch/batch.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "batch/case_run.h"
#include "batch/csv_input.h"
#include "batch/input_columns.h"
#include "batch/number_cell.h"
#include "batch/output_row.h"
#include "batch/solve.h"
#include "entry/derived.h"

namespace nbl {

namespace {

// The values of one case in the table's units, by input column; none for an
// empty cell or a missing column (ENTER: the start-up value kept). A yes/no
// answer is 1 or 0.
using TableCase = std::array<std::optional<double>, kInputColumnCount>;

// The most cases one run of the program may have.
constexpr long long kMaxCases = 1000000000000LL;

// Numbers in messages, in plain decimals where they fit: an entry to 15
// significant digits (so that 0.1 + 0.2 of a sweep reads 0.3), a stored
// value to the 7 of the dialog's own printing.
std::string NumberText(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

std::string NumberText(float v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
  return text;
}

// The cells of a row as values; `error` set on a cell that is neither empty
// nor a value of its column. The thickness is not read when it is solved
// for.
void ReadCells(const InputTable& table, const InputRow& row, bool solvingThickness,
               TableCase& values, std::string& error) {
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (!table.columns[i]) continue;
    const InputColumn& column = kInputColumns[*table.columns[i]];
    if (solvingThickness && column.prompt == &kThicknessPrompt) continue;
    const std::string_view cell = TrimBlanks(row.cells[i]);
    if (cell.empty()) continue;
    std::optional<double>& value = values[*table.columns[i]];
    if (column.flag != nullptr) {
      const std::optional<bool> yes = ParseYesNoText(cell);
      if (!yes) {
        error = "column " + std::string(column.name) + ", value '" + std::string(cell) +
                "': not a yes/no answer (1 or Y for yes, 0 or N for no)";
        return;
      }
      value = *yes ? 1.0 : 0.0;
    } else {
      value = ParseNumberText(cell);
      if (!value) {
        error = "column " + std::string(column.name) + ", value '" + std::string(cell) +
                "': not a number";
        return;
      }
    }
  }
}

// The case in the model's units. A metric velocity is taken to the nearest
// whole ft/s, since the velocity prompts take whole numbers only.
CaseInputs ToCaseInputs(const TableCase& values, Units units) {
  CaseInputs c;
  for (std::size_t i = 0; i < kInputColumns.size(); ++i) {
    const InputColumn& column = kInputColumns[i];
    const std::optional<double>& value = values[i];
    if (column.flag != nullptr) {
      c.*column.flag = value && *value != 0;
      continue;
    }
    if (!value) continue;
    double model = ToModel(units, column.quantity, *value);
    if (units == Units::Metric && column.quantity == Quantity::Velocity) model = std::round(model);
    c.*column.number = model;
  }
  return c;
}

std::string WithUnit(const std::string& number, Units units, Quantity q) {
  const std::string_view unit = UnitName(units, q);
  return unit.empty() ? number : number + " " + std::string(unit);
}

// The message of a refused entry: column, value as given (and in the model's
// unit when converted), the legal entries.
std::string RefusalText(const EntryError& e, const TableCase& values, const CaseResult& r,
                        Units units) {
  const std::optional<std::size_t> index = FindInputColumn(e.column);
  const InputColumn& column = kInputColumns[*index];
  const Quantity q = column.quantity;
  std::string text = "column " + std::string(e.column);
  if (e.missing) {
    text += ": missing, and a cap weight above 0 needs a cap number";
  } else {
    const double given = values[*index].value_or(e.entry);
    text += ", value " + WithUnit(NumberText(given), units, q);
    if (units == Units::Metric && q != Quantity::None) {
      text += " = " + WithUnit(NumberText(e.entry), Units::Imperial, q);
    }
    text += ": refused";
  }
  text += "; legal: " + e.legal;
  const std::string_view modelUnit = UnitName(Units::Imperial, q);
  if (!modelUnit.empty()) text += ", in " + std::string(modelUnit);
  if (column.prompt == &kThicknessPrompt) {
    // The printed limits of the thickness entry for the diameter used.
    const auto length = [units](float inches) {
      return WithUnit(NumberText(FromModel(units, Quantity::Length, inches)), units,
                      Quantity::Length);
    };
    text += " (with D = " + length(r.in.D) + ": " + length(MinPlateThickness(r.in.D)) + " to " +
            length(MaxPlateThickness(r.in.D)) + ")";
  }
  return text;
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
    const CaseInputs c = ToCaseInputs(values, options_.units);
    SolveKind kind = SolveKind::NotSolved;
    if (options_.solveThickness) {
      SolvedCase solved = SolveThickness(c, options_.scanThickness);
      kind = solved.kind;
      result_ = std::move(solved.result);
    } else {
      result_ = RunCase(c);
    }
    if (result_.error) {
      Fail(row, RefusalText(*result_.error, values, result_, options_.units));
      return;
    }
    ++caseNumber_;
    FillRow({caseNumber_, row, &result_, {}, kind}, options_.units, options_.solveThickness,
            cells_);
    writer_.Row(cells_);
  }

  const BatchOptions& options_;
  TableWriter& writer_;
  std::FILE* err_;
  std::vector<long long> index_;
  long long caseNumber_ = 0;
  bool failed_ = false;
  CaseResult result_;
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
