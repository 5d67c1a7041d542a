#include "numeric/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nbl {

std::string FormatNumber(float v) {
  if (!std::isfinite(v)) v = 0.0f;
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.7G", static_cast<double>(std::fabs(v)));
  std::string out(v < 0.0f ? "-" : " ");
  out += digits;
  out += ' ';
  return out;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view s, std::size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

}  // namespace

double TextToNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;

  const std::size_t intStart = i;
  i = SkipDigits(text, i);
  bool mantissa = i > intStart;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fracStart = i + 1;
    const std::size_t fracEnd = SkipDigits(text, fracStart);
    if (mantissa || fracEnd > fracStart) {
      mantissa = true;
      i = fracEnd;
    }
  }
  if (!mantissa) return 0.0;

  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t expEnd = SkipDigits(text, j);
    if (expEnd > j) i = expEnd;
  }

  // The prefix is plain decimal text; strtod in the "C" locale reads it.
  const std::string prefix(text.substr(start, i - start));
  return std::strtod(prefix.c_str(), nullptr);
}

// A double fits when it rounds to a finite float: below FLT_MAX plus half
// its last step (2^128 - 2^103, which rounds to even, the infinity). So
// 3.4028235e38, just above FLT_MAX, is the largest float once stored.
bool FitsSingle(double v) {
  constexpr double kOverflow = 0x1.ffffffp127;  // FLT_MAX + 2^103
  return std::fabs(v) < kOverflow;              // false for nan and infinities too
}

}  // namespace nbl
