// AskNumber: the one discipline of every numeric prompt of the dialog.
//
// A prompt is data: its text, the field of RunInputs it fills, the echo of
// an empty entry, its legal range and whether that is judged on the entry
// or on the rounded value, its rounding, and the value an illegal entry
// stores. ENTER alone keeps the field and echoes it; any other line is
// converted, stored, judged and rounded; an illegal entry silently stores
// the reset value and shows the same prompt again.
#pragma once

#include <limits>
#include <string_view>

#include "driver/console.h"
#include "entry/run_inputs.h"

namespace nbl {

// A range of legal values; each end open or closed, infinite when absent.
struct Bounds {
  float low = -std::numeric_limits<float>::infinity();
  bool lowIncluded = true;
  float high = std::numeric_limits<float>::infinity();
  bool highIncluded = true;

  bool Contains(float v) const {
    const bool aboveLow = lowIncluded ? v >= low : v > low;
    const bool belowHigh = highIncluded ? v <= high : v < high;
    return aboveLow && belowHigh;
  }
};

enum class JudgedOn {
  Entry,         // the converted entry, before rounding
  RoundedValue,  // the value after rounding
};

enum class Rounding {
  None,
  Decimals3,
  Decimals4,
  Weight,                 // 3 decimals from 1 up, else 5 decimals
  Decimals3WhenPositive,  // 3 decimals above 0, values of 0 or less kept
};

// The echo of an empty entry: label, the value, then the unit word with a
// line end, or for values without unit the line end right after the number.
// The singular is used for values of at most 1.
struct Echo {
  std::string_view label = {};  // empty: the prompt's caller prints its own echo
  std::string_view unitOne = {};
  std::string_view unitMany = {};
};

struct NumberPrompt {
  std::string_view text = {};
  float RunInputs::*field = nullptr;
  Echo echo = {};
  Bounds legal = {};
  JudgedOn judgedOn = JudgedOn::Entry;
  Rounding rounding = Rounding::None;
  float reset = 0;

  // The steps that some prompts add to the discipline:
  // the stored value must equal its floor (judged with the range);
  bool wholeOnly = false;
  // a value that rounds to 0 is illegal (the model divides by it);
  bool refuseRoundedZero = false;
  // a further rule judged on the rounded value, with the other entries;
  bool (*alsoLegal)(float rounded, const RunInputs& in) = nullptr;
  // a rounded value above this becomes this, and that is echoed;
  float clampAbove = std::numeric_limits<float>::infinity();
  // ENTER is accepted only while the field is above 0, else ignored;
  bool emptyNeedsPositive = false;
  // an empty line is printed right after every line read.
  bool blankLineAfterRead = false;
};

// How a prompt was left.
struct Answer {
  bool empty;   // ENTER alone: the field kept, unjudged and unrounded
  float entry;  // the converted entry of the legal line (before rounding)
};

// Runs the prompt until a legal entry or an accepted ENTER; the field then
// holds the kept, or the legal rounded, value.
Answer AskNumber(Console& con, RunInputs& in, const NumberPrompt& prompt);

// Prints label, the value and the unit word (singular for a value of at
// most 1), or the line end right after the value when there is no unit.
void PrintEcho(Console& con, const Echo& echo, float value);

}  // namespace nbl
