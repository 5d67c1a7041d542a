#include "entry/number_prompt.h"

#include <charconv>
#include <cmath>

#include "numeric/number_text.h"
#include "numeric/numeric.h"

namespace nbl {

namespace {

// The value x rounded as the prompt says.
float Rounded(Rounding rounding, float x) {
  if (rounding == Rounding::None) return x;
  if (rounding == Rounding::Decimals3WhenPositive && !(x > 0.0f)) return x;
  switch (rounding) {
    case Rounding::Decimals3:
    case Rounding::Decimals3WhenPositive:
      return round3(x);
    case Rounding::Decimals4:
      return round4(x);
    case Rounding::Weight:
      return x >= 1.0f ? round3(x) : round5(x);
    case Rounding::None:
      break;
  }
  return x;
}

bool InRange(const NumberPrompt& p, float v) {
  return p.legal.Contains(v) && (!p.wholeOnly || INT(v) == v);
}

// Judges and rounds the entry in `value` in the prompt's order; on success
// `value` holds the value to keep and `clamped` tells whether the upper
// clamp replaced it.
bool JudgeAndRound(const NumberPrompt& p, const RunInputs& in, float& value, bool& clamped) {
  if (p.judgedOn == JudgedOn::Entry && !InRange(p, value)) return false;
  if (value > p.clampAbove + 1.0f) {
    // Its rounded value is above the clamp in any case.
    value = p.clampAbove;
    clamped = true;
    return true;
  }
  value = Rounded(p.rounding, value);
  if (p.judgedOn == JudgedOn::RoundedValue && !InRange(p, value)) return false;
  if (p.refuseRoundedZero && value == 0.0f) return false;
  if (p.alsoLegal != nullptr && !p.alsoLegal(value, in)) return false;
  if (value > p.clampAbove) {
    value = p.clampAbove;
    clamped = true;
  }
  return true;
}

// A limit as typed in the prompt tables: the shortest text that reads back
// as the same float (0.0301, 1000, -12).
std::string LimitText(float v) {
  if (std::fabs(v) < 1.0e15f && v == static_cast<float>(static_cast<long long>(v))) {
    return std::to_string(static_cast<long long>(v));
  }
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

// The words of a finite end of the range.
std::string LowWords(const Bounds& b) {
  return (b.lowIncluded ? "at least " : "above ") + LimitText(b.low);
}
std::string HighWords(const Bounds& b) {
  return (b.highIncluded ? "at most " : "below ") + LimitText(b.high);
}

std::string RangeWords(const Bounds& b) {
  const bool low = std::isfinite(b.low);
  const bool high = std::isfinite(b.high);
  if (low && high) {
    if (b.lowIncluded && b.highIncluded)
      return "from " + LimitText(b.low) + " to " + LimitText(b.high);
    return LowWords(b) + " and " + HighWords(b);
  }
  if (low) return b.lowIncluded ? LimitText(b.low) + " or more" : LowWords(b);
  if (high) return HighWords(b);
  return "";
}

const char* RoundingWords(Rounding r) {
  switch (r) {
    case Rounding::Decimals3:
      return "the value rounded to 3 decimals";
    case Rounding::Decimals4:
      return "the value rounded to 4 decimals";
    case Rounding::Weight:
      return "the value rounded to 3 decimals from 1 up, else to 5 decimals";
    case Rounding::Decimals3WhenPositive:
      return "the value rounded to 3 decimals when above 0";
    case Rounding::None:
      break;
  }
  return "the entry";
}

}  // namespace

EntryJudgement JudgeEntry(const NumberPrompt& p, double number, const RunInputs& in) {
  if (!FitsSingle(number)) return {false, p.reset, false};
  float value = static_cast<float>(number);
  bool clamped = false;
  if (!JudgeAndRound(p, in, value, clamped)) return {false, p.reset, false};
  return {true, value, clamped};
}

std::string DescribeLegalEntries(const NumberPrompt& p) {
  std::string words = p.wholeOnly ? "a whole number" : "";
  const std::string range = RangeWords(p.legal);
  if (!range.empty()) words += (words.empty() ? "" : " ") + range;
  if (!p.legalNote.empty()) words += (words.empty() ? "" : ", ") + std::string(p.legalNote);
  if (p.refuseRoundedZero) words += ", not rounding to 0";
  words += ", judged on ";
  words += p.judgedOn == JudgedOn::Entry ? "the entry" : RoundingWords(p.rounding);
  return words;
}

}  // namespace nbl
