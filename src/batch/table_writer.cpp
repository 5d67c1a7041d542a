#include "batch/table_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

namespace nbl {

namespace {

// Output gathered in a large buffer and written in big blocks.
class Sink {
 public:
  explicit Sink(std::FILE* out) : out_(out) { buffer_.reserve(kBlock + 4096); }

  void Put(std::string_view s) {
    buffer_.append(s);
    if (buffer_.size() >= kBlock) Flush();
  }
  void Put(char c) { buffer_.push_back(c); }

  bool Flush() {
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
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

// The shortest text of a float. In a table most columns repeat from one
// row to the next (the inputs a sweep does not vary, the flags, the zeros),
// so each column keeps the text of its last value.
class NumberTexts {
 public:
  std::string_view Text(std::size_t column, float v) {
    if (column >= last_.size()) last_.resize(column + 1);
    Last& last = last_[column];
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (!last.valid || last.bits != bits) {
      last.length = static_cast<std::uint8_t>(std::to_chars(last.text, last.text + sizeof last.text, v).ptr - last.text);
      last.bits = bits;
      last.valid = true;
    }
    return {last.text, last.length};
  }

 private:
  struct Last {
    std::uint32_t bits = 0;
    bool valid = false;
    std::uint8_t length = 0;
    char text[30];
  };
  std::vector<Last> last_;
};

std::string_view IntegerText(char (&text)[24], long long v) {
  return {text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, v).ptr - text)};
}

// A CSV field: quoted when it holds a comma, a quote or a line end.
void PutCsvText(Sink& sink, std::string_view t) {
  if (t.find_first_of(",\"\r\n") == std::string_view::npos) {
    sink.Put(t);
    return;
  }
  sink.Put('"');
  for (char c : t) {
    if (c == '"') sink.Put('"');
    sink.Put(c);
  }
  sink.Put('"');
}

class CsvWriter : public TableWriter {
 public:
  explicit CsvWriter(std::FILE* out) : sink_(out) {}

  void Begin(const std::vector<std::string_view>& names) override {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) sink_.Put(',');
      PutCsvText(sink_, names[i]);
    }
    sink_.Put('\n');
  }

  void Row(const std::vector<Cell>& cells) override {
    char integer[24];
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) sink_.Put(',');
      const Cell& c = cells[i];
      switch (c.kind) {
        case Cell::Kind::Empty:
          break;
        case Cell::Kind::Number:
          sink_.Put(numbers_.Text(i, c.number));
          break;
        case Cell::Kind::Integer:
          sink_.Put(IntegerText(integer, c.integer));
          break;
        case Cell::Kind::Text:
          PutCsvText(sink_, c.text);
          break;
      }
    }
    sink_.Put('\n');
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
