#include "cases/input_columns.h"

namespace nbl {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto upper = [](char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::size_t> FindInputColumn(std::string_view name) {
  for (std::size_t i = 0; i < kInputColumns.size(); ++i) {
    if (SameName(kInputColumns[i].name, name)) return i;
  }
  return std::nullopt;
}

float StartUpValue(const InputColumn& column) {
  if (column.used == nullptr) return 0;  // NOTCHED: the start-up CAPMULT 0.6 is not notched
  return kStartUpInputs.*column.used;
}

}  // namespace nbl
