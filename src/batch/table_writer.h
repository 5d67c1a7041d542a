// Writers of the output table: CSV (a header row, then one row per case) or
// JSON (an array of one object per case, keyed by the column names). Numbers
// are written in the shortest form that reads back as the same float
// (std::to_chars); an empty cell is nothing in CSV and null in JSON.
#pragma once

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "batch/output_row.h"

namespace nbl {

enum class TableFormat { Csv, Json };

class TableWriter {
 public:
  virtual ~TableWriter() = default;
  // The column names, once, before the first row.
  virtual void Begin(const std::vector<std::string_view>& names) = 0;
  virtual void Row(const std::vector<Cell>& cells) = 0;
  // After the last row; flushes everything. False when the output failed.
  virtual bool Finish() = 0;
};

// A writer to `out` (not closed by the writer).
std::unique_ptr<TableWriter> MakeTableWriter(TableFormat format, std::FILE* out);

}  // namespace nbl
