// A numeric prompt as data, and the judgement of one entry at it.
//
// A prompt is described by its text, the field of RunInputs it fills, the
// echo of an empty entry, its legal range and whether that is judged on the
// entry or on the rounded value, its rounding, and the value an illegal entry
// stores. JudgeEntry is the prompt's whole decision on one entry, without a
// console: AskNumber calls it for every line typed, and any other front end
// that takes entries (a file of cases, say) calls it the same way.
#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "records/run_inputs.h"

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
  // Its place in the order of asking, from 0 (the diameter): a case given
  // beforehand finds the prompt's entry by it.
  unsigned order = 0;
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
  // the one field of the record that rule reads, if it reads only one (so
  // that a judgement may be kept for the same entry and the same field);
  float RunInputs::*alsoLegalReads = nullptr;
  // a rounded value above this becomes this, and that is echoed;
  float clampAbove = std::numeric_limits<float>::infinity();
  // ENTER is accepted only while the field is above 0, else ignored;
  bool emptyNeedsPositive = false;
  // an empty line is printed right after every line read;
  bool blankLineAfterRead = false;
  // the words for the further rule, in the description of the legal range.
  std::string_view legalNote = {};
};

// The judgement of one entry: legal or not, and the value the field then
// holds (the rounded, possibly clamped, entry; or the prompt's reset value).
struct EntryJudgement {
  bool legal = false;
  float value = 0;
  bool clamped = false;  // the upper clamp replaced the value (it is echoed)
};

// Judges and rounds the converted entry `number` in the prompt's order, with
// the other entries of `in` for the rules that need them. A number that does
// not fit single precision (or is not finite) is illegal. The empty entry
// (ENTER alone) is not judged at all; it is the caller's case.
EntryJudgement JudgeEntry(const NumberPrompt& prompt, double number, const RunInputs& in);

// The legal entries of a prompt in words, for messages: the range, whole
// numbers only, the further rule, and what is judged, e.g. "above 0 and at
// most 1000, judged on the value rounded to 3 decimals".
std::string DescribeLegalEntries(const NumberPrompt& prompt);

}  // namespace nbl
