// Writers of the output table: CSV (a header row, then one row per case),
// JSON (an array of one object per case, keyed by the column names) or JSON
// Lines (one such object a line). Numbers are written in the shortest form
// that reads back as the same float; in JSON a whole value is written as an
// integer (1500, not 1500.0). An empty cell is nothing in CSV and null in
// JSON.
//
// The text of rows is made by a RowFormatter, one per thread, so that rows
// can be formatted in parallel; the writer puts the texts out in order.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cases/output_row.h"

namespace nbl {

enum class TableFormat { Csv, Json, Jsonl, Text };

// Text made row by row, without clearing the room it is written into.
class RowText {
 public:
  // Room for at least `n` more bytes; returns where they start.
  char* Room(std::size_t n) {
    if (size_ + n > capacity_) Grow(size_ + n);
    return data_.get() + size_;
  }
  // The text now ends at `end` (within the room).
  void Used(char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
  void Append(std::string_view s) {
    char* p = Room(s.size());
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    size_ += s.size();
  }
  std::string_view View() const { return {data_.get(), size_}; }
  // Where the text (and the room after it) begins; moves with Room.
  char* Data() { return data_.get(); }
  void Clear() { size_ = 0; }

 private:
  void Grow(std::size_t need);
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The text of rows: appends one row's text.
class RowFormatter {
 public:
  virtual ~RowFormatter() = default;
  virtual void Row(const std::vector<Cell>& cells, RowText& out) = 0;
  // The same row, `same` naming the cells (by place in the row) that hold
  // what they held in the row this formatter made last: their text may be
  // taken from there.
  virtual void RowKeeping(const std::vector<Cell>& cells, CellSet /*same*/, RowText& out) {
    Row(cells, out);
  }
};

class TableWriter {
 public:
  virtual ~TableWriter() = default;
  // The column names written, once, before the first row.
  virtual void Begin(const std::vector<std::string>& names) = 0;
  // A formatter of rows for this writer (one per thread).
  virtual std::unique_ptr<RowFormatter> Formatter() const = 0;
  // The text of `count` rows made by Formatter(), in table order.
  virtual void Rows(std::string_view text, long long count) = 0;
  // One row (formatted and written).
  void Row(const std::vector<Cell>& cells);
  // After the last row; flushes everything. False when the output failed,
  // with `error` set when the table itself cannot be made.
  virtual bool Finish(std::string& error) = 0;

 private:
  std::unique_ptr<RowFormatter> own_;
  RowText text_;
};

// A writer of `format` (Csv, Json or Jsonl) to `out` (not closed by the
// writer), of the cells `columns` of each row (empty: all).
std::unique_ptr<TableWriter> MakeTableWriter(TableFormat format, std::FILE* out,
                                             std::vector<std::size_t> columns = {});

// A formatter of CSV rows of the cells `columns`, as the CSV writer makes
// them (for writers that read their rows back, such as the pivot table).
std::unique_ptr<RowFormatter> MakeCsvFormatter(std::vector<std::size_t> columns);

// A formatter of JSON objects of the cells `columns` (empty: all) keyed by
// `names` (every output column's), as the JSON writers make them: an item
// of an array (",\n" before it; the writer drops the first comma), a line
// of JSON Lines, or an object alone.
enum class JsonRowForm { ArrayItem, Line, Object };
std::unique_ptr<RowFormatter> MakeJsonFormatter(const std::vector<std::string>& names,
                                                std::vector<std::size_t> columns, JsonRowForm form);

// The JSON text of a float as a JSON library writes the double of its
// shortest text: whole values below 2^53 as integers, -0 as -0.0, exponents
// from 10^-5 down and from 10^16 up, fixed decimals between. `out` has room
// for 32 characters; returns the end.
char* JsonNumberText(float v, char* out);

}  // namespace nbl
