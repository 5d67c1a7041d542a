// One case of a table: its values by input column, how a cell becomes a
// value, the case in the model's units, and the message of a refused entry.
// Shared by every reader of tables (CSV text, column arrays), so that a cell
// means the same wherever it comes from.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "cases/case_run.h"
#include "cases/input_columns.h"
#include "cases/output_row.h"
#include "cases/units.h"

namespace nbl {

// The values of one case in the table's units, by input column; none for an
// empty cell or a missing column (ENTER: the start-up value kept). A yes/no
// answer is 1 or 0.
using TableCase = std::array<std::optional<double>, kInputColumnCount>;

// Whether the column's cells are read: the thickness is not when it is
// solved for.
bool ReadsColumn(const InputColumn& column, bool solvingThickness);

// A header's unit for the column ("mm" of "T[mm]") against the table's
// units: empty when they agree or no unit is written, else why not.
std::string HeaderUnitError(const InputColumn& column, std::string_view unit, Units units);

// A cell's text (blanks around it allowed; empty is ENTER) as the column's
// value. False, with `error` set, for a text that is not a value of the
// column.
bool ReadCellText(const InputColumn& column, std::string_view cell, std::optional<double>& value,
                  std::string& error);

// A cell given as a number (a column of numbers, as a data frame holds it):
// NaN is an empty cell (ENTER); a yes/no column takes 1 for yes and 0 for
// no. False, with `error` set, for an infinite number or another yes/no
// value.
bool ReadCellNumber(const InputColumn& column, double cell, std::optional<double>& value,
                    std::string& error);

// The message of a row of an output table read back (its STATUS and ERROR
// cells) that says it failed: its own ERROR, so that it fails again and is
// not taken for a case of start-up values (its input cells are empty).
// Empty for any other row.
std::string FailedBefore(std::string_view status, std::string_view error);

// The case in the model's units. A metric velocity is taken to the nearest
// whole ft/s, since the velocity prompts take whole numbers only.
CaseInputs ToCaseInputs(const TableCase& values, Units units);
// One column's value (table units; none: ENTER) set in a case, converted as
// ToCaseInputs converts it.
void SetCaseInput(CaseInputs& c, std::size_t column, const std::optional<double>& value,
                  Units units);

// The message of a refused entry: column, value as given (and in the model's
// unit when converted), the legal entries.
std::string RefusalText(const EntryError& e, const TableCase& values, const CaseResult& r,
                        Units units);

// One case run (or solved for its thickness, by bisection or, with
// `scanThickness`, the thickest penetrated plate of the grid): the result,
// how the thickness was found, and the message when an entry was refused
// (empty when it ran).
struct TableCaseRun {
  CaseResult result;
  SolveKind solve = SolveKind::NotSolved;
  std::string error;
};
void RunTableCase(const TableCase& values, Units units, bool solvingThickness, bool scanThickness,
                  TableCaseRun& run);
// The same, reusing the judgements kept in `memo` (one per thread).
void RunTableCase(const TableCase& values, Units units, bool solvingThickness, bool scanThickness,
                  EntryMemo& memo, TableCaseRun& run);
// The run of RunTableCase without the message: `run.error` cleared.
void RunModelCase(const CaseInputs& c, bool solvingThickness, bool scanThickness, EntryMemo& memo,
                  TableCaseRun& run);
// The same for the case `c`, already in the model's units, reusing the
// judgements kept in `memo`; `values(point)` gives the case's table values
// for a message (only when an entry is refused).
template <typename Values>
void RunTableCase(const CaseInputs& c, Values values, Units units, bool solvingThickness,
                  bool scanThickness, EntryMemo& memo, TableCaseRun& run) {
  RunModelCase(c, solvingThickness, scanThickness, memo, run);
  if (run.result.error) run.error = RefusalText(*run.result.error, values(), run.result, units);
}

}  // namespace nbl
