#include "batch_harness.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <sstream>

namespace nbl::test {

BatchRun RunBatchOn(const std::string& input, const BatchOptions& options) {
  BatchRun run;
  char* outText = nullptr;
  char* errText = nullptr;
  std::size_t outSize = 0;
  std::size_t errSize = 0;
  std::FILE* out = open_memstream(&outText, &outSize);
  std::FILE* err = open_memstream(&errText, &errSize);
  run.status = RunBatch(options, input, out, err);
  std::fclose(out);
  std::fclose(err);
  run.out.assign(outText, outSize);
  run.err.assign(errText, errSize);
  std::free(outText);
  std::free(errText);
  return run;
}

BatchOptions WithSweeps(const std::vector<std::string>& definitions) {
  BatchOptions options;
  for (const std::string& definition : definitions) {
    std::string error;
    const std::optional<Sweep> sweep = ParseSweep(definition, error);
    EXPECT_TRUE(sweep.has_value()) << definition << ": " << error;
    if (sweep) options.sweeps.push_back(*sweep);
  }
  return options;
}

std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

Table::Table(const std::string& csv) {
  std::istringstream lines(csv);
  std::string line;
  if (std::getline(lines, line)) names_ = SplitCsvLine(line);
  for (std::size_t i = 0; i < names_.size(); ++i) index_[names_[i]] = i;
  while (std::getline(lines, line)) {
    rows_.push_back(SplitCsvLine(line));
    EXPECT_EQ(rows_.back().size(), names_.size()) << line;
    rows_.back().resize(names_.size());
  }
}

const std::string& Table::At(std::size_t row, const std::string& column) const {
  static const std::string none = "<no such cell>";
  const auto it = index_.find(column);
  if (it == index_.end() || row >= rows_.size()) {
    ADD_FAILURE() << "no cell " << column << " in row " << row;
    return none;
  }
  return rows_[row][it->second];
}

float Table::Number(std::size_t row, const std::string& column) const {
  const std::string& text = At(row, column);
  float v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size())
      << column << " = '" << text << "'";
  return v;
}

}  // namespace nbl::test
