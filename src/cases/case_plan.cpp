#include "cases/case_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cases/input_columns.h"

namespace nbl {

namespace {

constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();

std::string CasesLimitError(long long limit) {
  return "more than " + std::to_string(limit) + " cases";
}

// The column's room in the plan, or false (with `error`) when it cannot be
// added; `skip` when the column is not read.
bool CheckColumn(CasePlan& plan, std::size_t column, std::size_t length, bool& skip,
                 std::string& error) {
  const InputColumn& input = kInputColumns.at(column);
  const std::string name(input.name);
  if (length != 1 && static_cast<long long>(length) != plan.rows) {
    error = "column " + name + ": " + std::to_string(length) + " values for " +
            std::to_string(plan.rows) + " rows";
    return false;
  }
  if (plan.given[column]) {
    error = "column " + name + " given twice";
    return false;
  }
  plan.given[column] = true;
  skip = !ReadsColumn(input, plan.solvingThickness);
  return true;
}

}  // namespace

bool CheckAxisValues(const PlanAxis& axis, std::string& error) {
  const InputColumn& column = kInputColumns[axis.column];
  for (double v : axis.values) {
    std::optional<double> value;
    if (!ReadCellNumber(column, v, value, error)) return false;
  }
  return true;
}

void FailRow(CasePlan& plan, long long row, std::string message) {
  if (plan.rowError.empty()) plan.rowError.resize(static_cast<std::size_t>(plan.rows));
  std::string& kept = plan.rowError[static_cast<std::size_t>(row)];
  if (kept.empty()) kept = std::move(message);
}

bool AddNumberColumn(CasePlan& plan, std::size_t column, std::span<const double> values,
                     std::string& error) {
  bool skip = false;
  if (!CheckColumn(plan, column, values.size(), skip, error)) return false;
  if (skip) return true;
  const InputColumn& input = kInputColumns[column];
  std::optional<double> value;
  std::string message;
  if (values.size() == 1) {
    // One value for every row: judged once.
    if (!ReadCellNumber(input, values[0], value, message)) {
      for (long long row = 0; row < plan.rows; ++row) FailRow(plan, row, message);
    }
  } else {
    for (long long row = 0; row < plan.rows; ++row) {
      if (!ReadCellNumber(input, values[static_cast<std::size_t>(row)], value, message)) {
        FailRow(plan, row, std::move(message));
        message.clear();
      }
    }
  }
  plan.columns.push_back({column, values, {}});
  return true;
}

bool AddTextColumn(CasePlan& plan, std::size_t column, std::size_t length,
                   const std::function<std::string_view(std::size_t)>& cell, std::string& error) {
  bool skip = false;
  if (!CheckColumn(plan, column, length, skip, error)) return false;
  if (skip) return true;
  const InputColumn& input = kInputColumns[column];
  PlanColumn c{column, {}, std::vector<double>(length, kEmpty)};
  std::string message;
  for (std::size_t i = 0; i < length; ++i) {
    std::optional<double> value;
    if (ReadCellText(input, cell(i), value, message)) {
      if (value) c.own[i] = *value;
      continue;
    }
    if (length == 1) {
      for (long long row = 0; row < plan.rows; ++row) FailRow(plan, row, message);
    } else {
      FailRow(plan, static_cast<long long>(i), message);
    }
    message.clear();
  }
  c.values = c.own;
  plan.columns.push_back(std::move(c));
  return true;
}

bool PlanCases(CasePlan& plan, long long limit, std::string& error) {
  if (plan.rows < 0) {
    error = "a negative number of rows";
    return false;
  }
  if (!plan.rowNumbers.empty() && static_cast<long long>(plan.rowNumbers.size()) != plan.rows) {
    error = "one row number per row";
    return false;
  }
  long long grid = 1;
  std::vector<std::size_t> swept;
  for (const PlanAxis& axis : plan.axes) {
    const std::string name(kInputColumns.at(axis.column).name);
    error = SweptColumnError(swept, axis.column, plan.solvingThickness);
    if (!error.empty()) {
      error = "sweep " + name + ": " + error;
      return false;
    }
    swept.push_back(axis.column);
    if (axis.Count() < 1) {
      error = "sweep " + name + ": no values";
      return false;
    }
    if (axis.Count() > limit / grid) {
      error = CasesLimitError(limit);
      return false;
    }
    grid *= axis.Count();
  }
  plan.grid = grid;

  long long failedRows = 0;
  for (const std::string& message : plan.rowError) failedRows += message.empty() ? 0 : 1;
  const long long goodRows = plan.rows - failedRows;
  if (failedRows > limit || (goodRows > 0 && grid > (limit - failedRows) / goodRows)) {
    error = CasesLimitError(limit);
    return false;
  }
  plan.cases = goodRows * grid + failedRows;
  plan.rowStart.clear();
  if (failedRows > 0) {
    plan.rowStart.resize(static_cast<std::size_t>(plan.rows) + 1);
    long long start = 0;
    for (std::size_t row = 0; row < static_cast<std::size_t>(plan.rows); ++row) {
      plan.rowStart[row] = start;
      start += plan.rowError[row].empty() ? grid : 1;
    }
    plan.rowStart.back() = start;
  } else {
    plan.rowError.clear();
  }
  return true;
}

void CasePlan::Locate(long long k, long long& row, long long& point) const {
  if (rowStart.empty()) {
    row = k / grid;
    point = k % grid;
    return;
  }
  row = std::upper_bound(rowStart.begin(), rowStart.end(), k) - rowStart.begin() - 1;
  point = k - rowStart[static_cast<std::size_t>(row)];
}

const std::string& CasePlan::RowError(long long row) const {
  static const std::string kNone;
  return rowError.empty() ? kNone : rowError[static_cast<std::size_t>(row)];
}

TableCase CasePlan::RowValues(long long row) const {
  TableCase values;
  for (const PlanColumn& c : columns) {
    const double v = c.At(row);
    if (!std::isnan(v)) values[c.column] = v;
  }
  return values;
}

void CasePlan::PointValues(long long point, std::vector<double>& values) const {
  values.resize(axes.size());
  for (std::size_t a = axes.size(); a-- > 0;) {
    const long long count = axes[a].Count();
    values[a] = axes[a].Value(point % count);
    point /= count;
  }
}

TableCase CasePlan::Values(long long row, long long point) const {
  TableCase values = RowValues(row);
  std::vector<double> at;
  PointValues(point, at);
  for (std::size_t a = 0; a < axes.size(); ++a) {
    std::optional<double>& value = values[axes[a].column];
    value.reset();
    if (!std::isnan(at[a])) value = at[a];
  }
  return values;
}

}  // namespace nbl
