// Help in 80 columns for a program whose command line is read by CLI11 (its
// main links CLI11): the option descriptions wrapped beside their names
// (CLI11 indents each line after a line end), the description wrapped whole.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace nbl {

// The text broken at blanks into lines of at most `width` characters.
inline std::string WrapAtBlanks(const std::string& text, std::size_t width) {
  std::string out, line;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return out + line;
}

class WrappingFormatter : public CLI::Formatter {
 public:
  static constexpr std::size_t kNames = 30;
  WrappingFormatter() { column_width(kNames); }
  std::string make_option_desc(const CLI::Option* opt) const override {
    return WrapAtBlanks(opt->get_description(), 79 - kNames);
  }
  std::string make_description(const CLI::App* app) const override {
    const std::string d = app->get_description();
    return d.empty() ? d : WrapAtBlanks(d, 79) + "\n";
  }
};

}  // namespace nbl
