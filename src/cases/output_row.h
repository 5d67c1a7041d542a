// The output table of the batch program: its columns and the cells of one
// case's row. A cell is empty (CSV) or null (JSON) where the model's figure
// has no meaning in the case: the ratios, energy and exit figures without a
// true NBL, NF and NF/TN with an outside NBL, the energy NBL outside the
// nose-first cases above 45 degrees, the exit results of a case that does not
// penetrate or penetrates base-first, and every input and result of a failed
// case. A value that is not finite is never written.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "cases/case_run.h"
#include "entry/case_entries.h"
#include "cases/units.h"

namespace nbl {

struct Cell {
  enum class Kind : std::uint8_t { Empty, Number, Integer, Text };
  Kind kind = Kind::Empty;
  float number = 0;
  long long integer = 0;
  std::string_view text = {};
};

// How the thickness of a solved case was found (see SolveThickness).
enum class SolveKind {
  NotSolved,  // no --solve
  Boundary,   // T penetrated, T + 0.001 inch not
  Thickest,   // the thickest legal plate is penetrated
  None,       // not even the thinnest legal plate is penetrated
};

// One output row: the case's number in the output, the input row it came
// from, and its result (null when the row failed before the run).
struct OutputCase {
  long long caseNumber = 0;
  long long row = 0;
  const CaseResult* result = nullptr;
  std::string_view error = {};  // the message of a failed case; empty when it ran
  SolveKind solve = SolveKind::NotSolved;
};

// How a column's cells are typed: a float or empty, a whole number or
// empty, one of the column's words or empty, or free text.
enum class CellType : std::uint8_t { Number, Integer, Category, Text };

// A column's type as its table gives it: for a category, every word it can
// hold, in the order of their codes.
struct ColumnType {
  CellType cell = CellType::Number;
  std::span<const std::string_view> words = {};
};

// The words of the category columns: STATUS, VERDICT, the coverings' fates
// (WSFATE, HOODFATE, CAPFATE) and SOLVE.
inline constexpr std::string_view kStatusWords[] = {"ok", "failed"};
inline constexpr std::string_view kVerdictWords[] = {"no-penetration", "base-first", "nose-first",
                                                     "above-maximum"};
inline constexpr std::string_view kFateWords[] = {"none",     "attached",  "separated",
                                                  "decapped", "destroyed", "shattered"};
inline constexpr std::string_view kSolveWords[] = {"boundary", "thickest", "none"};

// An output column: name, unit, meaning and the type of its cells.
struct OutputColumnHelp {
  std::string_view name;
  Quantity quantity;
  std::string_view meaning;
  ColumnType type = {};
};
std::vector<OutputColumnHelp> OutputColumnsHelp(bool solving);

// The names of the output columns, in order; SOLVE only when solving.
std::vector<std::string_view> OutputColumnNames(bool solving);

// The cells of a row before its entries: CASE, ROW, STATUS and, solving, SOLVE.
constexpr std::size_t LeadingCells(bool solving) { return solving ? 4 : 3; }

// A set of output columns, one bit by place in OutputColumnNames.
using CellSet = std::uint64_t;
inline constexpr CellSet kEveryCell = ~CellSet{0};
// The set of these columns; every column for none.
CellSet CellsOf(const std::vector<std::size_t>& columns);

// The cells of one row, in the order of OutputColumnNames(solving), with
// lengths, weights, velocities and energy densities in `units`. Of a case
// that ran only the cells `wanted` are written (the others keep what they
// held), so that a table of a few columns fills only those. Returns the
// cells written, but for CASE and the entries, that hold what they held
// (none when the case failed or `cells` was not a row before).
CellSet FillRow(const OutputCase& c, Units units, bool solving, std::vector<Cell>& cells,
                CellSet wanted = kEveryCell);

// The entries of the case a sink had last, to tell which entry cells of
// the next case hold what they held (SameEntryCells).
struct LastEntries {
  bool ran = false;
  std::array<std::uint32_t, kCaseEntries.size()> used{};  // the entries' bits as used
};

// The entry cells of `c` (by place in the row, as FillRow's `wanted`) that
// are those of the case before it, `last` (then set to c's): none unless
// both ran. A row filled without them (FillRow, `wanted` less these) keeps
// the cells of the case before, which are the same.
CellSet SameEntryCells(const OutputCase& c, bool solving, LastEntries& last);

// The words of the text columns.
std::string_view VerdictWord(PenetrationVerdict v);
std::string_view FateWord(CoveringFate f);
std::string_view SolveWord(SolveKind k);

}  // namespace nbl
