#include "cases/output_row.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "cases/input_columns.h"
#include "numeric/numeric.h"

namespace nbl {

namespace {

Cell Empty() { return {}; }

// A float cell, empty when it is not finite (which no figure of a run with
// a meaning is, but no nan or inf is ever written).
Cell Number(float v) {
  if (!std::isfinite(v)) return Empty();
  return {Cell::Kind::Number, v, 0, {}};
}

// A result figure: in metric units to the decimals it has in the model's.
Cell Number(Units u, Quantity q, float v) {
  if (u == Units::Imperial || q == Quantity::None) return Number(v);
  return Number(TableFigure(u, q, v, DecimalsOf(v)));
}

// The decimals an entry keeps after its prompt's rounding (the value's own
// when they are more: a kept value the dialog's limits changed).
int EntryDecimals(const InputColumn& column, float used) {
  int decimals = DecimalsOf(used);
  if (column.prompt == nullptr) return decimals;
  int rounded = decimals;
  switch (column.prompt->rounding) {
    case Rounding::Decimals3:
    case Rounding::Decimals3WhenPositive:
      rounded = 3;
      break;
    case Rounding::Decimals4:
      rounded = 4;
      break;
    case Rounding::Weight:
      rounded = std::fabs(used) >= 1.0f ? 3 : 5;
      break;
    case Rounding::None:
      rounded = column.prompt->wholeOnly ? 0 : decimals;
      break;
  }
  return std::max(decimals, rounded);
}

// An entry in metric units, to the decimals it keeps (out of line: the
// imperial rows are the common ones).
[[gnu::noinline]] Cell MetricEntryNumber(const InputColumn& column, Units u, float used) {
  return Number(TableFigure(u, column.quantity, used, EntryDecimals(column, used)));
}

// An input column's cell: the entry as used.
inline Cell EntryNumber(const InputColumn& column, Units u, float used) {
  if (u == Units::Imperial || column.quantity == Quantity::None) return Number(used);
  return MetricEntryNumber(column, u, used);
}

Cell NumberIf(bool defined, Units u, Quantity q, float v) {
  return defined ? Number(u, q, v) : Empty();
}

Cell Integer(long long v) { return {Cell::Kind::Integer, 0, v, {}}; }

Cell Text(std::string_view t) { return {Cell::Kind::Text, 0, 0, t}; }

// The result columns after the inputs: name and figure.
struct ResultColumn {
  std::string_view name;
  Quantity quantity;
  std::string_view meaning;
  // Writes the cell in place (a Cell returned through a function pointer
  // costs a store-forwarding stall per cell).
  void (*fill)(const CaseResult& r, Units u, Cell& out);
  ColumnType type = {};
};

constexpr ColumnType kInteger{CellType::Integer};
constexpr ColumnType kVerdict{CellType::Category, kVerdictWords};
constexpr ColumnType kFate{CellType::Category, kFateWords};

constexpr Quantity kNone = Quantity::None;
constexpr Quantity kVelocity = Quantity::Velocity;

constexpr auto kResultColumns = std::to_array<ResultColumn>({
    {"TD", kNone, "plate thickness in calibers, T/D rounded to 3 decimals",
     [](const CaseResult& r, Units u, Cell& out) { out = Number(u, kNone, r.res.TD); }},
    {"CAPMULT", kNone,
     "cap-weight sensitivity of the shattered cap effect, from the hardness answers",
     [](const CaseResult& r, Units u, Cell& out) { out = Number(u, kNone, r.in.CAPMULT); }},
    {"NBLM79", kVelocity, "bare-nosed M79 model NBL",
     [](const CaseResult& r, Units u, Cell& out) { out = Number(u, kVelocity, r.res.NBLM79); }},
    {"TN", kVelocity, "true NBL, all effects included",
     [](const CaseResult& r, Units u, Cell& out) { out = Number(u, kVelocity, r.res.TN); }},
    {"NF", kVelocity, "nose-first NBL (empty with an outside NBL or without a true NBL)",
     [](const CaseResult& r, Units u, Cell& out) {
       out = NumberIf(r.noseFirstNbl, u, kVelocity, r.res.NF);
     }},
    {"PENMODE", kNone,
     "penetration mode: 0 (up to 45 degrees, or an outside NBL), -1 never base-first, 1 V below "
     "NF, -2 V at least NF",
     [](const CaseResult& r, Units, Cell& out) { out = Integer(r.res.PENMODE); }, kInteger},
    {"VERDICT", kNone,
     "no-penetration, base-first, nose-first, or above-maximum (TN above 3500 ft/s)",
     [](const CaseResult& r, Units, Cell& out) { out = Text(VerdictWord(r.res.verdict)); },
     kVerdict},
    {"VTN", kNone, "V/TN, 4 decimals (empty without a true NBL)",
     [](const CaseResult& r, Units u, Cell& out) {
       out = NumberIf(r.trueNblDefined, u, kNone, r.res.VTN);
     }},
    {"NFTN", kNone, "NF/TN, 4 decimals (empty when NF is)",
     [](const CaseResult& r, Units u, Cell& out) {
       out = NumberIf(r.noseFirstNbl, u, kNone, r.res.NFTN);
     }},
    {"WSEFF", kNone, "windscreen effect, fraction of the bare-nosed NBL",
     [](const CaseResult& r, Units u, Cell& out) { out = Number(u, kNone, r.res.WSEFF); }},
    {"HOODEFF", kNone, "hood effect, fraction",
     [](const CaseResult& r, Units u, Cell& out) { out = Number(u, kNone, r.res.HOODEFF); }},
    {"CAPEFF", kNone, "shattered or intact AP cap effect, fraction",
     [](const CaseResult& r, Units u, Cell& out) { out = Number(u, kNone, r.res.CAPEFF); }},
    {"EDGEUSED", kNone, "percent NBL change used for the cap edge effect",
     [](const CaseResult& r, Units u, Cell& out) { out = Number(u, kNone, r.res.EDGEUSED); }},
    {"EFFTOTAL", kNone, "the report's total of the effects, percent",
     [](const CaseResult& r, Units u, Cell& out) { out = Number(u, kNone, r.effectTotal); }},
    {"WSFATE", kNone, "windscreen: none, attached or destroyed",
     [](const CaseResult& r, Units, Cell& out) { out = Text(FateWord(r.windscreen)); }, kFate},
    {"HOODFATE", kNone, "hood: none, attached, separated or destroyed",
     [](const CaseResult& r, Units, Cell& out) { out = Text(FateWord(r.hood)); }, kFate},
    {"CAPFATE", kNone, "AP cap: none, attached, decapped or shattered",
     [](const CaseResult& r, Units, Cell& out) { out = Text(FateWord(r.cap)); }, kFate},
    {"PENWT", Quantity::Weight, "penetrator weight (what goes through the plate)",
     [](const CaseResult& r, Units u, Cell& out) {
       out = Number(u, Quantity::Weight, r.res.PENWT);
     }},
    {"KEDENS", Quantity::EnergyDensity,
     "kinetic energy at TN per unit volume of the normal hole (empty without a true NBL)",
     [](const CaseResult& r, Units u, Cell& out) {
       out = NumberIf(r.trueNblDefined, u, Quantity::EnergyDensity, r.res.KEDENS);
     }},
    {"KEDENSNORM", Quantity::EnergyDensity, "KEDENS x cos(OB)^2",
     [](const CaseResult& r, Units u, Cell& out) {
       out = NumberIf(r.trueNblDefined, u, Quantity::EnergyDensity, r.res.KEDENSNORM);
     }},
    {"ENBL", kVelocity, "energy NBL (only nose-first above 45 degrees)",
     [](const CaseResult& r, Units u, Cell& out) {
       out = NumberIf(r.energyNbl, u, kVelocity, r.res.ENBL);
     }},
    {"EX", kNone, "exit angle, degrees (only for a complete penetration, not base-first)",
     [](const CaseResult& r, Units u, Cell& out) {
       out = NumberIf(r.exitResults, u, kNone, r.res.EX);
     }},
    {"DEF", kNone, "deflection OB - EX, degrees (as EX)",
     [](const CaseResult& r, Units u, Cell& out) {
       out = NumberIf(r.exitResults, u, kNone, r.res.DEF);
     }},
    {"VR", kVelocity, "remaining velocity of the penetrator (as EX)",
     [](const CaseResult& r, Units u, Cell& out) {
       out = NumberIf(r.exitResults, u, kVelocity, r.res.VR);
     }},
    {"ERROR", kNone, "why a case failed (empty when it ran)",
     [](const CaseResult&, Units, Cell& out) { out = Empty(); }, ColumnType{CellType::Text}},
});

// Input column I's entry as used (the notch answer as 1 or 0).
template <std::size_t I>
float Used(const RunInputs& in, bool notched) {
  constexpr const InputColumn& col = kInputColumns[I];
  if constexpr (col.used != nullptr) {
    return in.*col.used;
  } else {
    return notched ? 1.0f : 0.0f;
  }
}

// The cells of the entries and of the results, each column's rule called
// directly (the tables are constants), so that the whole row is filled in one
// function without a call through a pointer per cell.
template <std::size_t... I>
void FillEntries(const RunInputs& in, bool notched, Units u, CellSet wanted, Cell* out,
                 std::index_sequence<I...>) {
  (
      [&] {
        if (((wanted >> I) & 1) == 0) return;
        out[I] = EntryNumber(kInputColumns[I], u, Used<I>(in, notched));
      }(),
      ...);
}

// The bits of each entry as used, in place `I` of `bits`; the set of those
// that differ from what `bits` held.
template <std::size_t... I>
EntrySet ChangedEntries(const RunInputs& in, bool notched, std::uint32_t* bits,
                        std::index_sequence<I...>) {
  EntrySet changed = 0;
  (
      [&] {
        const float used = Used<I>(in, notched);
        std::uint32_t b;
        std::memcpy(&b, &used, sizeof b);
        changed |= static_cast<EntrySet>(b != bits[I]) << I;
        bits[I] = b;
      }(),
      ...);
  return changed;
}

// Whether two cells hold the same value; a text by where its characters
// are, which serves the cells of the results and the leading cells: their
// texts are the columns' own words, which never change.
inline bool SameCell(const Cell& a, const Cell& b) {
  return (a.kind == b.kind) & SameBits(a.number, b.number) & (a.integer == b.integer) &
         (a.text.data() == b.text.data()) & (a.text.size() == b.text.size());
}

// Writes `c` over `cell`; true when it is what the cell held.
inline bool Refill(Cell& cell, const Cell& c) {
  const bool same = SameCell(cell, c);
  cell = c;
  return same;
}

// The result cells wanted; returns those that hold what they held.
template <std::size_t... I>
CellSet FillResults(const CaseResult& r, Units u, CellSet wanted, Cell* out,
                    std::index_sequence<I...>) {
  CellSet kept = 0;
  (
      [&] {
        if (((wanted >> I) & 1) == 0) return;
        constexpr auto fill = kResultColumns[I].fill;
        Cell c;
        fill(r, u, c);
        kept |= static_cast<CellSet>(Refill(out[I], c)) << I;
      }(),
      ...);
  return kept;
}

}  // namespace

std::vector<OutputColumnHelp> OutputColumnsHelp(bool solving) {
  std::vector<OutputColumnHelp> help = {
      {"CASE", Quantity::None, "the case's number in the output, from 1", kInteger},
      {"ROW", Quantity::None,
       "the input row (line) of the case; 0 for the start-up case of an empty input", kInteger},
      {"STATUS",
       Quantity::None,
       "ok, or failed (the message is in ERROR and on standard error)",
       {CellType::Category, kStatusWords}},
  };
  if (solving) {
    help.push_back({"SOLVE",
                    Quantity::None,
                    "boundary, thickest or none (--solve T)",
                    {CellType::Category, kSolveWords}});
  }
  for (const InputColumn& c : kInputColumns) {
    help.push_back({c.name, c.quantity, "the entry as used"});
  }
  for (const ResultColumn& c : kResultColumns) {
    help.push_back({c.name, c.quantity, c.meaning, c.type});
  }
  return help;
}

std::vector<std::string_view> OutputColumnNames(bool solving) {
  std::vector<std::string_view> names = {"CASE", "ROW", "STATUS"};
  if (solving) names.push_back("SOLVE");
  for (const InputColumn& c : kInputColumns) names.push_back(c.name);
  for (const ResultColumn& c : kResultColumns) names.push_back(c.name);
  return names;
}

static_assert(LeadingCells(true) + kInputColumns.size() + kResultColumns.size() <= 64,
              "one bit per output column");

CellSet FillRow(const OutputCase& c, Units units, bool solving, std::vector<Cell>& cells,
                CellSet wanted) {
  const std::size_t count = LeadingCells(solving) + kInputColumns.size() + kResultColumns.size();
  // Every cell wanted is written below: the row's cells are not cleared first.
  const bool resized = cells.size() != count;
  if (resized) cells.resize(count);
  std::size_t i = 0;
  cells[i++] = Integer(c.caseNumber);
  CellSet kept = static_cast<CellSet>(Refill(cells[i++], Integer(c.row))) << 1;
  const bool ran = c.result != nullptr && c.error.empty();
  kept |= static_cast<CellSet>(Refill(cells[i++], Text(kStatusWords[ran ? 0 : 1]))) << 2;
  if (solving) {
    kept |= static_cast<CellSet>(Refill(cells[i++], ran ? Text(SolveWord(c.solve)) : Empty())) << 3;
  }
  if (!ran) {
    std::fill(cells.begin() + static_cast<std::ptrdiff_t>(i), cells.end() - 1, Empty());
    cells[count - 1] = Text(c.error);
    return 0;
  }
  const CaseResult& r = *c.result;
  Cell* out = cells.data() + i;
  FillEntries(r.in, r.NOTCHED, units, wanted >> i, out,
              std::make_index_sequence<kInputColumns.size()>());
  kept |= FillResults(r, units, wanted >> (i + kInputColumns.size()), out + kInputColumns.size(),
                      std::make_index_sequence<kResultColumns.size()>())
          << (i + kInputColumns.size());
  return resized ? 0 : kept;
}

CellSet SameEntryCells(const OutputCase& c, bool solving, LastEntries& last) {
  const bool ran = c.result != nullptr && c.error.empty();
  const bool before = last.ran;
  last.ran = ran;
  if (!ran) return 0;
  static_assert(kInputColumns.size() == kCaseEntries.size());
  const EntrySet changed = ChangedEntries(c.result->in, c.result->NOTCHED, last.used.data(),
                                          std::make_index_sequence<kInputColumns.size()>());
  if (!before) return 0;
  const EntrySet every = (EntrySet{1} << kInputColumns.size()) - 1;
  return static_cast<CellSet>(~changed & every) << LeadingCells(solving);
}

CellSet CellsOf(const std::vector<std::size_t>& columns) {
  if (columns.empty()) return kEveryCell;
  CellSet set = 0;
  for (std::size_t i : columns) set |= CellSet{1} << i;
  return set;
}

std::string_view VerdictWord(PenetrationVerdict v) {
  switch (v) {
    case PenetrationVerdict::NoCompletePenetration:
      return kVerdictWords[0];
    case PenetrationVerdict::BaseFirst:
      return kVerdictWords[1];
    case PenetrationVerdict::NoseFirst:
      return kVerdictWords[2];
    case PenetrationVerdict::AboveMaximum:
      return kVerdictWords[3];
  }
  return "";
}

std::string_view FateWord(CoveringFate f) {
  switch (f) {
    case CoveringFate::None:
      return kFateWords[0];
    case CoveringFate::Attached:
      return kFateWords[1];
    case CoveringFate::Separated:
      return kFateWords[2];
    case CoveringFate::Decapped:
      return kFateWords[3];
    case CoveringFate::Destroyed:
      return kFateWords[4];
    case CoveringFate::Shattered:
      return kFateWords[5];
  }
  return "";
}

std::string_view SolveWord(SolveKind k) {
  switch (k) {
    case SolveKind::Boundary:
      return kSolveWords[0];
    case SolveKind::Thickest:
      return kSolveWords[1];
    case SolveKind::None:
      return kSolveWords[2];
    case SolveKind::NotSolved:
      break;
  }
  return "";
}

}  // namespace nbl
