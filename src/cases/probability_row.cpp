#include "cases/probability_row.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "cases/input_columns.h"
#include "numeric/float_text.h"

namespace nbl {

namespace {

constexpr std::array<std::string_view, 5> kShareNames = {"P_NOPEN", "P_BASEFIRST", "P_NOSEFIRST",
                                                         "P_ABOVEMAX", "P_PEN"};
constexpr std::array<std::string_view, 5> kShareMeanings = {
    "share of the samples run without a complete penetration",
    "share penetrating base-first",
    "share penetrating nose-first",
    "share with TN above the largest striking velocity",
    "share completely penetrating: base-first and nose-first",
};

// The cells before the inputs (CASE, ROW, STATUS) and the inputs.
constexpr std::size_t kLeadingCells = LeadingCells(false) + kInputColumns.size();

Cell NumberCell(float v) {
  if (!std::isfinite(v)) return {};
  return {Cell::Kind::Number, v, 0, {}};
}

Cell VelocityCell(Units u, float v) {
  return NumberCell(TableFigure(u, Quantity::Velocity, v, DecimalsOf(v)));
}

Cell IntegerCell(long long v) { return {Cell::Kind::Integer, 0, v, {}}; }

}  // namespace

std::string VelocityColumnName(double probability) {
  std::string name = "V";
  name += DecimalText(probability * 100);
  return name;
}

std::vector<ProbabilityColumn> ProbabilityColumns(const std::vector<double>& probabilities) {
  std::vector<ProbabilityColumn> columns;
  for (const OutputColumnHelp& c : OutputColumnsHelp(false)) {
    if (columns.size() == kLeadingCells) break;
    columns.push_back({std::string(c.name), c.quantity, std::string(c.meaning), c.type});
  }
  constexpr ColumnType kInteger{CellType::Integer};
  columns.push_back({"SAMPLES", Quantity::None, "the samples run (drawn less refused)", kInteger});
  columns.push_back({"REFUSED", Quantity::None,
                     "the samples drawn outside a column's legal entries, not run", kInteger});
  for (std::size_t i = 0; i < kShareNames.size(); ++i) {
    const std::string name(kShareNames[i]);
    columns.push_back({name, Quantity::None, std::string(kShareMeanings[i])});
    columns.push_back({name + "_LO", Quantity::None, "low end of its 95 % interval (Wilson)"});
    columns.push_back({name + "_HI", Quantity::None, "high end of its 95 % interval"});
  }
  for (std::string_view figure : {"TN", "VR"}) {
    for (int percent : kQuantilePercents) {
      columns.push_back(
          {std::string(figure) + "_" + std::to_string(percent), Quantity::Velocity,
           std::to_string(percent) + " % quantile of " + std::string(figure) +
               (figure == "TN" ? " over the samples run" : " over the samples with exit results")});
    }
  }
  for (double p : probabilities) {
    const std::string name = VelocityColumnName(p);
    columns.push_back({name, Quantity::Velocity,
                       "striking velocity at which that share of the samples penetrates"});
    columns.push_back({name + "_LO", Quantity::Velocity, "low end of its 95 % interval"});
    columns.push_back({name + "_HI", Quantity::Velocity, "high end of its 95 % interval"});
  }
  columns.push_back({"ERROR", Quantity::None, "why a case failed (empty when it ran)",
                     ColumnType{CellType::Text}});
  return columns;
}

void FillProbabilityRow(const ProbabilityCase& c, Units units, std::size_t probabilities,
                        std::vector<Cell>& cells) {
  std::vector<Cell> nominal;
  FillRow({c.caseNumber, c.row, c.nominal, c.error, SolveKind::NotSolved}, units, false, nominal);
  cells.assign(nominal.begin(), nominal.begin() + kLeadingCells);
  const ProbabilityFigures* f = c.figures;
  const std::size_t rest = 2 + 3 * kShareNames.size() + 6 + 3 * probabilities + 1;
  if (f == nullptr) {
    cells.resize(cells.size() + rest);
    cells.back() = nominal.back();  // ERROR
    return;
  }
  cells.push_back(IntegerCell(f->samples));
  cells.push_back(IntegerCell(f->refused));
  for (const ShareFigures& s : f->shares) {
    if (f->samples == 0) {
      cells.insert(cells.end(), 3, Cell{});
      continue;
    }
    cells.push_back(NumberCell(s.share));
    cells.push_back(NumberCell(s.low));
    cells.push_back(NumberCell(s.high));
  }
  for (float v : f->TN) cells.push_back(f->hasTN ? VelocityCell(units, v) : Cell{});
  for (float v : f->VR) cells.push_back(f->hasVR ? VelocityCell(units, v) : Cell{});
  for (std::size_t i = 0; i < probabilities; ++i) {
    const ProbabilityFigures::Velocity v =
        i < f->velocities.size() ? f->velocities[i] : ProbabilityFigures::Velocity{};
    for (const std::optional<float>& end : {v.value, v.low, v.high}) {
      cells.push_back(end ? VelocityCell(units, *end) : Cell{});
    }
  }
  cells.push_back(Cell{});  // ERROR
}

}  // namespace nbl
