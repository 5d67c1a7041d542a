#include "cases/table_writer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "numeric/float_text.h"
#include "text_rules/csv_fields.h"

namespace nbl {

void RowText::Grow(std::size_t need) {
  std::size_t capacity = capacity_ == 0 ? 4096 : capacity_;
  while (capacity < need) capacity *= 2;
  std::unique_ptr<char[]> data(new char[capacity]);
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

void TableWriter::Row(const std::vector<Cell>& cells) {
  if (!own_) own_ = Formatter();
  text_.Clear();
  own_->Row(cells, text_);
  Rows(text_.View(), 1);
}

namespace {

// Output gathered in a large buffer and written in big blocks.
class Sink {
 public:
  explicit Sink(std::FILE* out) : out_(out) { buffer_.reserve(kBlock + kBlock / 4); }

  void Put(std::string_view s) {
    if (s.size() >= kBlock / 4) {
      // A block of rows goes out as it is, without a copy.
      Flush();
      if (std::fwrite(s.data(), 1, s.size(), out_) != s.size()) ok_ = false;
      return;
    }
    buffer_.append(s);
    if (buffer_.size() >= kBlock) Flush();
  }

  bool Flush() {
    if (!buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
      ok_ = false;
    }
    buffer_.clear();
    return ok_;
  }
  bool Finish() { return Flush() && std::fflush(out_) == 0 && ok_; }

 private:
  static constexpr std::size_t kBlock = 1 << 20;
  std::FILE* out_;
  std::string buffer_;
  bool ok_ = true;
};

// The text of a float in a column. In a table most columns repeat from one
// row to the next (the inputs a sweep does not vary, the flags, the zeros),
// so each column keeps the text of its last value.
class NumberTexts {
 public:
  using Writer = char* (*)(float, char*);
  NumberTexts(std::size_t columns, Writer writer) : last_(columns), writer_(writer) {}

  // The text of column `column`'s value at p (room for kTextSize bytes);
  // returns the end. A value that differs from the column's last is
  // written in place; one that repeats is kept (from its second time on:
  // a text read back just after it is written waits for the writes).
  char* Put(std::size_t column, float v, char* p) {
    Last& last = last_[column];
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (last.bits != bits) {
      last.bits = bits;
      last.kept = false;
      return writer_(v, p);
    }
    if (!last.kept) {
      last.length = static_cast<std::uint8_t>(writer_(v, last.text) - last.text);
      last.kept = true;
    }
    std::memcpy(p, last.text, kTextSize);  // whole, a fixed size: one move
    return p + last.length;
  }

 private:
  static constexpr std::size_t kTextSize = 32;
  struct Last {
    char text[kTextSize];
    // A NaN's bits at first: a number cell is never a NaN, so the first
    // value is always written.
    std::uint32_t bits = 0x7fc00000u;
    std::uint8_t length = 0;
    bool kept = false;  // `text` is the value's
  };
  std::vector<Last> last_;
  Writer writer_;
};

// The most bytes a cell other than a text can take, with its separator
// (and room for NumberTexts::Put's whole copy).
constexpr std::size_t kMaxNumberCell = 40;

// Whether `text` (at most 16 bytes) begins `word`; a short loop, not a call.
inline bool SameWord(std::string_view text, const char* word) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != word[i]) return false;
  }
  return true;
}

// The CSV fields of text cells. Most are the words of the text columns
// (ok, nose-first, none), which repeat from row to row: each column keeps
// its last short word that needs no quotes.
class CsvWords {
 public:
  explicit CsvWords(std::size_t columns) : last_(columns) {}

  // The field of column `column`'s text at p, the room after it at least
  // `after` bytes (and kMaxNumberCell before the call); returns the end.
  char* Put(std::size_t column, std::string_view text, RowText& out, std::size_t after, char* p) {
    Last& last = last_[column];
    if (text.size() <= kWordSize) {
      if (text.size() == last.length && SameWord(text, last.text)) {
        std::memcpy(p, last.text, kWordSize);
        return p + last.length;
      }
      char* end = PutCsvField(text, p);
      if (static_cast<std::size_t>(end - p) == text.size()) {
        std::memcpy(last.text, text.data(), text.size());
        last.length = text.size();
      }
      return end;
    }
    out.Used(p);
    p = out.Room(2 * text.size() + 2 + after);
    return PutCsvField(text, p);
  }

 private:
  // A word and its quotes fit the room of a number cell.
  static constexpr std::size_t kWordSize = 16;
  struct Last {
    char text[kWordSize] = {};
    std::size_t length = kWordSize + 1;  // none yet
  };
  std::vector<Last> last_;
};

}  // namespace

namespace {

// The length of the valid UTF-8 sequence at t[i], or 0 when it is not one.
std::size_t Utf8Length(std::string_view t, std::size_t i) {
  const auto byte = [&t](std::size_t k) { return static_cast<unsigned char>(t[k]); };
  const unsigned char c = byte(i);
  std::size_t n;
  std::uint32_t code;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) {
    n = 2;
    code = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    code = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    code = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > t.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  constexpr std::uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

// A JSON string at p (room for 6 bytes per byte of t and the quotes): the
// quote, the backslash and control characters escaped, a byte that is no
// part of valid UTF-8 replaced by U+FFFD. Returns the end.
char* PutJsonText(std::string_view t, char* p) {
  static constexpr char kHex[] = "0123456789abcdef";
  *p++ = '"';
  for (std::size_t i = 0; i < t.size();) {
    const char c = t[i];
    const std::size_t n = Utf8Length(t, i);
    if (n == 0) {
      for (char b : std::string_view("\xEF\xBF\xBD")) *p++ = b;
      ++i;
      continue;
    }
    if (n > 1) {
      std::memcpy(p, t.data() + i, n);
      p += n;
      i += n;
      continue;
    }
    ++i;
    switch (c) {
      case '"':
        *p++ = '\\';
        *p++ = '"';
        break;
      case '\\':
        *p++ = '\\';
        *p++ = '\\';
        break;
      case '\b':
        *p++ = '\\';
        *p++ = 'b';
        break;
      case '\f':
        *p++ = '\\';
        *p++ = 'f';
        break;
      case '\n':
        *p++ = '\\';
        *p++ = 'n';
        break;
      case '\r':
        *p++ = '\\';
        *p++ = 'r';
        break;
      case '\t':
        *p++ = '\\';
        *p++ = 't';
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          for (char b : {'\\', 'u', '0', '0'}) *p++ = b;
          *p++ = kHex[(c >> 4) & 0xF];
          *p++ = kHex[c & 0xF];
        } else {
          *p++ = c;
        }
    }
  }
  *p++ = '"';
  return p;
}

std::vector<std::size_t> AllColumns(std::vector<std::size_t> columns, std::size_t count) {
  if (!columns.empty()) return columns;
  for (std::size_t i = 0; i < count; ++i) columns.push_back(i);
  return columns;
}

class CsvFormatter : public RowFormatter {
 public:
  explicit CsvFormatter(std::vector<std::size_t> columns)
      : columns_(std::move(columns)),
        numbers_(columns_.size(), ShortestFloatText),
        starts_(columns_.size() + 1),
        lastStarts_(columns_.size() + 1) {}

  void Row(const std::vector<Cell>& cells, RowText& out) override { RowKeeping(cells, 0, out); }

  // In order, with all the columns, each run of cells known to be the same
  // as in the last row is copied from its text in one move (along a sweep,
  // the inputs it does not vary); the other cells are written one by one.
  void RowKeeping(const std::vector<Cell>& cells, CellSet same, RowText& out) override {
    if (allColumns_) {
      RowOf<true>(cells, haveLast_ ? same : 0, out);
    } else {
      RowOf<false>(cells, 0, out);
    }
  }

 private:
  // One row; kAll: every column in order (no lookup of the cell). Each cell
  // is followed by a comma, the last one's made the line end.
  template <bool kAll>
  void RowOf(const std::vector<Cell>& cells, CellSet same, RowText& out) {
    // Room for the cells copied (at most the last row), every cell but a
    // text (at most kMaxNumberCell bytes with its comma); a text asks for
    // its own (twice its length and its quotes).
    const std::size_t n = columns_.size();
    const std::size_t begin = out.View().size();
    char* row = out.Room(lastLength_ + n * kMaxNumberCell + 2);
    char* p = row;
    for (std::size_t j = 0; j < n;) {
      if (j < 64 && (same >> j & 1) != 0) {
        const std::size_t k = std::min(n, j + std::countr_one(same >> j));
        const std::size_t from = lastStarts_[j];
        const std::size_t shift = static_cast<std::size_t>(p - row) - from;
        for (std::size_t i = j; i < k; ++i) starts_[i] = lastStarts_[i] + shift;
        const std::size_t length = lastStarts_[k] - from;
        std::memcpy(p, last_.get() + from, length);
        p += length;
        j = k;
        continue;
      }
      starts_[j] = static_cast<std::size_t>(p - row);
      const Cell& c = kAll ? cells[j] : cells[columns_[j]];
      if (c.kind == Cell::Kind::Number) {
        p = numbers_.Put(j, c.number, p);
      } else if (c.kind == Cell::Kind::Text) {
        p = words_.Put(j, c.text, out, (n - j) * kMaxNumberCell + 2 + lastLength_, p);
        row = out.Data() + begin;  // the room may have moved
      } else if (c.kind == Cell::Kind::Integer) {
        p = std::to_chars(p, p + kMaxNumberCell, c.integer).ptr;
      }
      *p++ = ',';
      ++j;
    }
    if (n == 0) ++p;
    p[-1] = '\n';
    out.Used(p);
    if constexpr (kAll) Keep(row, static_cast<std::size_t>(p - row));
  }

  // The row's text and where its cells begin, for the next row's copies.
  void Keep(const char* row, std::size_t length) {
    if (length > lastRoom_) {
      lastRoom_ = std::max(length, 2 * lastRoom_);
      last_ = std::make_unique<char[]>(lastRoom_);
    }
    std::memcpy(last_.get(), row, length);
    lastLength_ = length;
    starts_[columns_.size()] = length;
    std::swap(starts_, lastStarts_);
    haveLast_ = true;
  }

  static bool InOrder(const std::vector<std::size_t>& columns) {
    for (std::size_t j = 0; j < columns.size(); ++j) {
      if (columns[j] != j) return false;
    }
    return true;
  }

  std::vector<std::size_t> columns_;
  NumberTexts numbers_;
  CsvWords words_{columns_.size()};
  bool allColumns_ = InOrder(columns_);
  std::vector<std::size_t> starts_;  // where each cell's text begins in the row
  std::vector<std::size_t> lastStarts_;
  std::unique_ptr<char[]> last_;  // the last row's text
  std::size_t lastLength_ = 0;
  std::size_t lastRoom_ = 0;
  bool haveLast_ = false;
};

// A JSON object a row, its keys prepared once: "{\"CASE\":", ",\"ROW\":"...
// In an array each row begins with ",\n" (the writer drops the first
// comma); in JSON Lines each ends with a line end; an object alone has
// neither.
class JsonFormatter : public RowFormatter {
 public:
  JsonFormatter(std::vector<std::size_t> columns, const std::vector<std::string>& names,
                JsonRowForm form)
      : columns_(std::move(columns)),
        numbers_(columns_.size(), JsonNumberText),
        array_(form == JsonRowForm::ArrayItem),
        lines_(form == JsonRowForm::Line) {
    for (std::size_t j = 0; j < columns_.size(); ++j) {
      std::string key = j == 0 ? "{" : ",";
      RowText text;
      text.Used(PutJsonText(names[j], text.Room(6 * names[j].size() + 2)));
      key += text.View();
      key += ':';
      keys_.push_back(std::move(key));
    }
  }

  void Row(const std::vector<Cell>& cells, RowText& out) override {
    std::size_t room = 4;
    for (std::size_t j = 0; j < columns_.size(); ++j) {
      const Cell& c = cells[columns_[j]];
      room +=
          keys_[j].size() + kMaxNumberCell + (c.kind == Cell::Kind::Text ? 6 * c.text.size() : 0);
    }
    char* p = out.Room(room);
    if (array_) {
      *p++ = ',';
      *p++ = '\n';
    }
    if (columns_.empty()) *p++ = '{';
    for (std::size_t j = 0; j < columns_.size(); ++j) {
      const Cell& c = cells[columns_[j]];
      std::memcpy(p, keys_[j].data(), keys_[j].size());
      p += keys_[j].size();
      switch (c.kind) {
        case Cell::Kind::Empty:
          std::memcpy(p, "null", 4);
          p += 4;
          break;
        case Cell::Kind::Number:
          p = numbers_.Put(j, c.number, p);
          break;
        case Cell::Kind::Integer:
          p = std::to_chars(p, p + kMaxNumberCell, c.integer).ptr;
          break;
        case Cell::Kind::Text:
          p = PutJsonText(c.text, p);
          break;
      }
    }
    *p++ = '}';
    if (lines_) *p++ = '\n';
    out.Used(p);
  }

 private:
  std::vector<std::size_t> columns_;
  NumberTexts numbers_;
  std::vector<std::string> keys_;
  bool array_;
  bool lines_;
};

class CsvWriter : public TableWriter {
 public:
  CsvWriter(std::FILE* out, std::vector<std::size_t> columns)
      : sink_(out), columns_(std::move(columns)) {}

  void Begin(const std::vector<std::string>& names) override {
    columns_ = AllColumns(columns_, names.size());
    std::string header;
    for (std::size_t j = 0; j < columns_.size(); ++j) {
      if (j > 0) header += ',';
      RowText text;
      text.Used(PutCsvField(names[columns_[j]], text.Room(2 * names[columns_[j]].size() + 2)));
      header += text.View();
    }
    header += '\n';
    sink_.Put(header);
  }
  std::unique_ptr<RowFormatter> Formatter() const override {
    return std::make_unique<CsvFormatter>(columns_);
  }
  void Rows(std::string_view text, long long) override { sink_.Put(text); }
  bool Finish(std::string&) override { return sink_.Finish(); }

 private:
  Sink sink_;
  std::vector<std::size_t> columns_;
};

class JsonWriter : public TableWriter {
 public:
  JsonWriter(std::FILE* out, std::vector<std::size_t> columns, bool lines)
      : sink_(out), columns_(std::move(columns)), lines_(lines) {}

  void Begin(const std::vector<std::string>& names) override {
    columns_ = AllColumns(columns_, names.size());
    for (std::size_t i : columns_) names_.push_back(names[i]);
    if (!lines_) sink_.Put("[");
  }
  std::unique_ptr<RowFormatter> Formatter() const override {
    return std::make_unique<JsonFormatter>(columns_, names_,
                                           lines_ ? JsonRowForm::Line : JsonRowForm::ArrayItem);
  }
  void Rows(std::string_view text, long long count) override {
    if (count == 0) return;
    // The first row of the array has no comma before it.
    if (!lines_ && rows_ == 0 && !text.empty()) text.remove_prefix(1);
    sink_.Put(text);
    rows_ += count;
  }
  bool Finish(std::string&) override {
    if (!lines_) sink_.Put(rows_ == 0 ? "]\n" : "\n]\n");
    return sink_.Finish();
  }

 private:
  Sink sink_;
  std::vector<std::size_t> columns_;
  std::vector<std::string> names_;
  bool lines_;
  long long rows_ = 0;
};

}  // namespace

char* JsonNumberText(float v, char* out) {
  char* p = out;
  if (v == 0.0f && std::signbit(v)) {
    std::memcpy(p, "-0.0", 4);
    return p + 4;
  }
  if (std::fabs(v) < 9.0e15f && v == static_cast<float>(static_cast<long long>(v))) {
    return std::to_chars(p, p + 32, static_cast<long long>(v)).ptr;
  }
  // Between 10^-3 and 2^23 the shortest text in fixed decimals is the CSV's,
  // which is quicker to make; where that one has an exponent, the general way.
  const float a = std::fabs(v);
  if (a >= 1.0e-3f && a < 8388608.0f) {
    char* end = ShortestFloatText(v, p);
    if (std::memchr(p, 'e', static_cast<std::size_t>(end - p)) == nullptr) return end;
  }
  // The shortest digits and the exponent: d.ddde[+-]XX.
  char sci[32];
  const char* end = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific).ptr;
  const char* s = sci;
  if (*s == '-') {
    *p++ = '-';
    ++s;
  }
  char digits[16];
  int k = 0;
  const char* e = s;
  for (; *e != 'e'; ++e) {
    if (*e != '.') digits[k++] = *e;
  }
  int exponent = 0;
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
  // The value is 0.digits x 10^n; fixed from 10^-4 up to 10^15.
  const int n = exponent + 1;
  constexpr int kMinExponent = -4;
  constexpr int kMaxExponent = 15;
  if (k <= n && n <= kMaxExponent) {
    std::memcpy(p, digits, k);
    p += k;
    for (int i = k; i < n; ++i) *p++ = '0';
    *p++ = '.';
    *p++ = '0';
    return p;
  }
  if (0 < n && n <= kMaxExponent) {
    std::memcpy(p, digits, n);
    p += n;
    *p++ = '.';
    std::memcpy(p, digits + n, k - n);
    return p + (k - n);
  }
  if (kMinExponent < n && n <= 0) {
    *p++ = '0';
    *p++ = '.';
    for (int i = 0; i < -n; ++i) *p++ = '0';
    std::memcpy(p, digits, k);
    return p + k;
  }
  *p++ = digits[0];
  if (k > 1) {
    *p++ = '.';
    std::memcpy(p, digits + 1, k - 1);
    p += k - 1;
  }
  *p++ = 'e';
  int x = n - 1;
  *p++ = x < 0 ? '-' : '+';
  if (x < 0) x = -x;
  if (x < 10) *p++ = '0';
  return std::to_chars(p, p + 4, x).ptr;
}

std::unique_ptr<RowFormatter> MakeCsvFormatter(std::vector<std::size_t> columns) {
  return std::make_unique<CsvFormatter>(std::move(columns));
}

std::unique_ptr<RowFormatter> MakeJsonFormatter(const std::vector<std::string>& names,
                                                std::vector<std::size_t> columns,
                                                JsonRowForm form) {
  columns = AllColumns(columns, names.size());
  std::vector<std::string> chosen;
  for (std::size_t i : columns) chosen.push_back(names[i]);
  return std::make_unique<JsonFormatter>(std::move(columns), chosen, form);
}

std::unique_ptr<TableWriter> MakeTableWriter(TableFormat format, std::FILE* out,
                                             std::vector<std::size_t> columns) {
  if (format == TableFormat::Json || format == TableFormat::Jsonl) {
    return std::make_unique<JsonWriter>(out, std::move(columns), format == TableFormat::Jsonl);
  }
  return std::make_unique<CsvWriter>(out, std::move(columns));
}

}  // namespace nbl
