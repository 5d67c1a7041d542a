#include "entry/ask_number.h"

#include <cmath>
#include <optional>
#include <string>

#include "driver/number_text.h"
#include "driver/numeric.h"
#include "entry/entry_limits.h"

namespace nbl {

namespace {

// The value x rounded as the prompt says; none when x is too large to be
// rounded in single precision.
std::optional<float> Rounded(Rounding rounding, float x) {
  if (rounding == Rounding::None) return x;
  if (rounding == Rounding::Decimals3WhenPositive && !(x > 0.0f)) return x;
  if (std::fabs(x) > kLargestRoundable) return std::nullopt;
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
    // Its rounded value is above the clamp in any case; rounding such an
    // entry could overflow.
    value = p.clampAbove;
    clamped = true;
    return true;
  }
  const std::optional<float> rounded = Rounded(p.rounding, value);
  if (!rounded) return false;
  value = *rounded;
  if (p.judgedOn == JudgedOn::RoundedValue && !InRange(p, value)) return false;
  if (p.refuseRoundedZero && value == 0.0f) return false;
  if (p.alsoLegal != nullptr && !p.alsoLegal(value, in)) return false;
  if (value > p.clampAbove) {
    value = p.clampAbove;
    clamped = true;
  }
  return true;
}

}  // namespace

void PrintEcho(Console& con, const Echo& echo, float value) {
  con.Write(echo.label);
  con.PrintNumber(value);
  if (echo.unitOne.empty()) {
    con.PrintLine();
  } else {
    con.PrintLine(value <= 1.0f ? echo.unitOne : echo.unitMany);
  }
}

Answer AskNumber(Console& con, RunInputs& in, const NumberPrompt& p) {
  float& field = in.*p.field;
  for (;;) {
    const std::string line = con.ReadLine(p.text);
    if (p.blankLineAfterRead) con.PrintLine();
    if (line.empty()) {
      if (p.emptyNeedsPositive && !(field > 0.0f)) continue;
      if (!p.echo.label.empty()) PrintEcho(con, p.echo, field);
      return {true, field};
    }
    // Text that is not a number converts to 0; a number too large for
    // single precision is illegal.
    const double number = TextToNumber(line);
    if (FitsSingle(number)) {
      field = static_cast<float>(number);
      const float entry = field;
      bool clamped = false;
      if (JudgeAndRound(p, in, field, clamped)) {
        if (clamped) PrintEcho(con, p.echo, field);
        return {false, entry};
      }
    }
    field = p.reset;
  }
}

}  // namespace nbl
