// Running the batch program's work in-process on a CSV text, and reading
// its CSV output back as a table of cells by column name.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "batch/batch.h"

namespace nbl::test {

struct BatchRun {
  int status = -1;
  std::string out;  // the table
  std::string err;  // the messages
};

BatchRun RunBatchOn(const std::string& input, const BatchOptions& options = {});

// The options of these sweep definitions (each must parse).
BatchOptions WithSweeps(const std::vector<std::string>& definitions);

// A CSV output table: the header's names and each row's cells.
class Table {
 public:
  explicit Table(const std::string& csv);
  std::size_t Rows() const { return rows_.size(); }
  const std::string& At(std::size_t row, const std::string& column) const;
  // The cell as a float (it must be a number).
  float Number(std::size_t row, const std::string& column) const;
  const std::vector<std::string>& Names() const { return names_; }

 private:
  std::vector<std::string> names_;
  std::map<std::string, std::size_t> index_;
  std::vector<std::vector<std::string>> rows_;
};

// The fields of one CSV line ("..." quoting with "" inside).
std::vector<std::string> SplitCsvLine(const std::string& line);

}  // namespace nbl::test
