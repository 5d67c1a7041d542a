#include "batch/table_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "batch/float_text.h"

namespace nbl {

namespace {

// Output gathered in a large buffer and written in big blocks. Put of a
// short text copies into the buffer, which always keeps kSlack bytes free
// after a flush, so that a row of numbers needs no test per byte.
class Sink {
 public:
  explicit Sink(std::FILE* out) : out_(out), buffer_(kBlock + kSlack) {}

  // Room for `n` more bytes.
  void Reserve(std::size_t n) {
    if (used_ + n > buffer_.size()) {
      Flush();
      if (n > buffer_.size()) buffer_.resize(n);
    }
  }
  void Put(std::string_view s) {
    Reserve(s.size());
    std::memcpy(buffer_.data() + used_, s.data(), s.size());
    used_ += s.size();
  }
  void Put(char c) {
    Reserve(1);
    buffer_[used_++] = c;
  }
  // The next free bytes, for a writer that then calls Advance.
  char* Cursor() { return buffer_.data() + used_; }
  void Advance(std::size_t n) { used_ += n; }
  // Called after each row: a full block goes out.
  void RowDone() {
    if (used_ >= kBlock) Flush();
  }

  bool Flush() {
    if (used_ > 0 && std::fwrite(buffer_.data(), 1, used_, out_) != used_) ok_ = false;
    used_ = 0;
    return ok_;
  }
  bool Finish() { return Flush() && std::fflush(out_) == 0 && ok_; }

 private:
  static constexpr std::size_t kBlock = 1 << 20;
  static constexpr std::size_t kSlack = 1 << 16;
  std::FILE* out_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool ok_ = true;
};

// The shortest text of a float, as std::to_chars writes it. In a table
// most columns repeat from one row to the next (the inputs a sweep does not
// vary, the flags, the zeros), so each column keeps the text of its last
// value.
class NumberTexts {
 public:
  void Columns(std::size_t n) { last_.assign(n, Last{}); }

  std::string_view Text(std::size_t column, float v) {
    if (column >= last_.size()) last_.resize(column + 1);
    Last& last = last_[column];
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (!last.valid || last.bits != bits) {
      last.length = static_cast<std::uint8_t>(ShortestText(v, last.text) - last.text);
      last.bits = bits;
      last.valid = true;
    }
    return {last.text, last.length};
  }

  // The text of column `column` (one of the Columns) at p; returns the end.
  char* Put(std::size_t column, float v, char* p) {
    const std::string_view text = Text(column, v);
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
  }

 private:
  static char* ShortestText(float v, char* text) { return ShortestFloatText(v, text); }

  static constexpr std::size_t kTextSize = 24;
  struct Last {
    std::uint32_t bits = 0;
    bool valid = false;
    std::uint8_t length = 0;
    char text[kTextSize];
  };
  std::vector<Last> last_;
};

bool NeedsQuotes(std::string_view t) {
  for (char c : t) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

// A CSV field at p: quoted when it holds a comma, a quote or a line end.
// Returns the end.
char* PutCsvText(std::string_view t, char* p) {
  if (!NeedsQuotes(t)) {
    std::memcpy(p, t.data(), t.size());
    return p + t.size();
  }
  *p++ = '"';
  for (char c : t) {
    if (c == '"') *p++ = '"';
    *p++ = c;
  }
  *p++ = '"';
  return p;
}

// The most bytes a cell other than a text can take, with its comma.
constexpr std::size_t kMaxNumberCell = 32;

class CsvWriter : public TableWriter {
 public:
  explicit CsvWriter(std::FILE* out) : sink_(out) {}

  void Begin(const std::vector<std::string_view>& names) override {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) sink_.Put(',');
      sink_.Put(names[i]);
    }
    sink_.Put('\n');
    numbers_.Columns(names.size());
  }

  void Row(const std::vector<Cell>& cells) override {
    // Room for the whole row at once: each cell at most kMaxNumberCell
    // bytes with its comma, a text at most twice its length and its quotes.
    std::size_t room = 1;
    for (const Cell& c : cells)
      room += kMaxNumberCell + (c.kind == Cell::Kind::Text ? 2 * c.text.size() : 0);
    sink_.Reserve(room);
    char* const start = sink_.Cursor();
    char* p = start;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const Cell& c = cells[i];
      if (i > 0) *p++ = ',';
      switch (c.kind) {
        case Cell::Kind::Empty:
          break;
        case Cell::Kind::Number:
          p = numbers_.Put(i, c.number, p);
          break;
        case Cell::Kind::Integer:
          p = std::to_chars(p, p + kMaxNumberCell, c.integer).ptr;
          break;
        case Cell::Kind::Text:
          p = PutCsvText(c.text, p);
          break;
      }
    }
    *p++ = '\n';
    sink_.Advance(static_cast<std::size_t>(p - start));
    sink_.RowDone();
  }

  bool Finish() override { return sink_.Finish(); }

 private:
  Sink sink_;
  NumberTexts numbers_;
};

// JSON rows built with nlohmann::json. A float is carried as the double of
// its shortest text, which the library writes back with the same digits; a
// whole value is written as an integer (1500, not 1500.0).
class JsonWriter : public TableWriter {
 public:
  explicit JsonWriter(std::FILE* out) : sink_(out) {}

  void Begin(const std::vector<std::string_view>& names) override {
    names_.assign(names.begin(), names.end());
    sink_.Put('[');
  }

  void Row(const std::vector<Cell>& cells) override {
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < cells.size() && i < names_.size(); ++i) {
      row[names_[i]] = Value(i, cells[i]);
    }
    sink_.Put(rows_ == 0 ? "\n" : ",\n");
    sink_.Put(row.dump());
    ++rows_;
  }

  bool Finish() override {
    sink_.Put(rows_ == 0 ? "]\n" : "\n]\n");
    return sink_.Finish();
  }

 private:
  nlohmann::ordered_json Value(std::size_t column, const Cell& c) {
    switch (c.kind) {
      case Cell::Kind::Empty:
        return nullptr;
      case Cell::Kind::Integer:
        return c.integer;
      case Cell::Kind::Text:
        return std::string(c.text);
      case Cell::Kind::Number:
        break;
    }
    // Whole floats below 2^53 are exact integers (-0 keeps its sign as a
    // float).
    const bool negativeZero = c.number == 0.0f && std::signbit(c.number);
    if (!negativeZero && std::fabs(c.number) < 9.0e15f &&
        c.number == static_cast<float>(static_cast<long long>(c.number))) {
      return static_cast<long long>(c.number);
    }
    const std::string_view text = numbers_.Text(column, c.number);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }

  Sink sink_;
  NumberTexts numbers_;
  std::vector<std::string> names_;
  long long rows_ = 0;
};

}  // namespace

std::unique_ptr<TableWriter> MakeTableWriter(TableFormat format, std::FILE* out) {
  if (format == TableFormat::Json) return std::make_unique<JsonWriter>(out);
  return std::make_unique<CsvWriter>(out);
}

}  // namespace nbl
