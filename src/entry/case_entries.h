// One run's entries given beforehand (a row of a table of cases, a call
// from another program), answered in the order of asking without a console.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "entry/number_prompt.h"
#include "entry/order_of_asking.h"
#include "entry/prompts.h"
#include "model/baseline.h"
#include "records/run_inputs.h"
#include "records/run_results.h"

namespace nbl {

// One case as the user gives it. Each number is the entry typed at its
// prompt, in the model's units (inches, pounds, ft/s, degrees, percent,
// calibers); none stands for ENTER alone: the value in the record is kept and
// not judged. An entry for a prompt the dialog does not reach in this case
// (the windscreen multiplier without a windscreen, every cap entry with a
// hood or without a cap, the edge entries of a soft cap...) is not read.
struct CaseInputs {
  // (Each with its initializer, so that designated initializers may leave
  // any of them out.)
  std::optional<double> D{}, WT{}, T{}, QUAL{}, PE{}, OB{};
  std::optional<double> WSPCT{}, WSMULT{}, HOODPCT{}, CAPPCT{}, CAPNUM{};
  std::optional<double> TDECAP{}, SHATMULT{}, TSHAT0{}, INTMULT{}, EDGEDROP{}, EDGETMULT{};
  std::optional<double> USERNBL{}, V{};
  // The yes/no answers, read only where the dialog asks them.
  bool SOFTCAP = false;   // the cap is soft/tough (under 350 Brinell everywhere)
  bool NOTCHED = false;   // a hard cap deeply notched or of face hardness >= 600 Brinell
  bool INTACTON = false;  // the intact cap effect is allowed
  bool EDGEON = false;    // the cap edge effect is allowed (hard caps only)
};

// The first entry the dialog would refuse, in the order of asking.
struct EntryError {
  std::string_view column;  // the field's name, e.g. "OB"
  bool missing = false;     // ENTER where it is not accepted (no cap number selected)
  double entry = 0;         // the entry refused (model units), unless missing
  std::string legal;        // the legal entries in words (DescribeLegalEntries)
};

// Every entry of a run, in the order of asking: the number typed at each
// prompt, and between them the answers to the yes/no questions. Every view
// of the entries (the batch table's input columns, the web's form, the
// Python module's keywords) is this table's, so that one left out here is
// left out of none of them silently (the checks below fail to compile).
struct CaseEntryOf {
  std::string_view name;                                // the column's name, e.g. "OB"
  const NumberPrompt* prompt = nullptr;                 // null for a yes/no answer
  std::optional<double> CaseInputs::*number = nullptr;  // null for a yes/no answer
  bool CaseInputs::*flag = nullptr;                     // null for a number
  Question question = Question::SoftCap;                // a yes/no answer's question
  float RunInputs::*used = nullptr;  // the record's field as used; null for NOTCHED (in CAPMULT)
};

inline constexpr auto kCaseEntries = std::to_array<CaseEntryOf>({
    {"D", &kDiameterPrompt, &CaseInputs::D, nullptr, {}, &RunInputs::D},
    {"WT", &kWeightPrompt, &CaseInputs::WT, nullptr, {}, &RunInputs::WT},
    {"T", &kThicknessPrompt, &CaseInputs::T, nullptr, {}, &RunInputs::T},
    {"QUAL", &kQualityPrompt, &CaseInputs::QUAL, nullptr, {}, &RunInputs::QUAL},
    {"PE", &kElongationPrompt, &CaseInputs::PE, nullptr, {}, &RunInputs::PE},
    {"OB", &kObliquityPrompt, &CaseInputs::OB, nullptr, {}, &RunInputs::OB},
    {"WSPCT", &kWindscreenWeightPrompt, &CaseInputs::WSPCT, nullptr, {}, &RunInputs::WSPCT},
    {"WSMULT", &kWindscreenMultiplierPrompt, &CaseInputs::WSMULT, nullptr, {}, &RunInputs::WSMULT},
    {"HOODPCT", &kHoodWeightPrompt, &CaseInputs::HOODPCT, nullptr, {}, &RunInputs::HOODPCT},
    {"CAPPCT", &kCapWeightPrompt, &CaseInputs::CAPPCT, nullptr, {}, &RunInputs::CAPPCT},
    {"CAPNUM", &kCapNumberPrompt, &CaseInputs::CAPNUM, nullptr, {}, &RunInputs::CAPNUM},
    {"SOFTCAP", nullptr, nullptr, &CaseInputs::SOFTCAP, Question::SoftCap, &RunInputs::SOFTCAP},
    {"NOTCHED", nullptr, nullptr, &CaseInputs::NOTCHED, Question::Notched, nullptr},
    {"TDECAP", &kDecappingPrompt, &CaseInputs::TDECAP, nullptr, {}, &RunInputs::TDECAP},
    {"SHATMULT",
     &kShatteredMultiplierPrompt,
     &CaseInputs::SHATMULT,
     nullptr,
     {},
     &RunInputs::SHATMULT},
    {"TSHAT0", &kShatterThicknessPrompt, &CaseInputs::TSHAT0, nullptr, {}, &RunInputs::TSHAT0},
    {"INTACTON", nullptr, nullptr, &CaseInputs::INTACTON, Question::IntactCap,
     &RunInputs::INTACTON},
    {"INTMULT", &kIntactMultiplierPrompt, &CaseInputs::INTMULT, nullptr, {}, &RunInputs::INTMULT},
    {"EDGEON", nullptr, nullptr, &CaseInputs::EDGEON, Question::CapEdge, &RunInputs::EDGEON},
    {"EDGEDROP", &kEdgeDropPrompt, &CaseInputs::EDGEDROP, nullptr, {}, &RunInputs::EDGEDROP},
    {"EDGETMULT",
     &kEdgeMultiplierPrompt,
     &CaseInputs::EDGETMULT,
     nullptr,
     {},
     &RunInputs::EDGETMULT},
    {"USERNBL", &kOutsideNblPrompt, &CaseInputs::USERNBL, nullptr, {}, &RunInputs::USERNBL},
    {"V", &kVelocityPrompt, &CaseInputs::V, nullptr, {}, &RunInputs::V},
});

// The entries in a set, one bit by place in kCaseEntries.
using EntrySet = std::uint32_t;
static_assert(kCaseEntries.size() <= 32, "one bit per entry");

namespace case_entries {

consteval std::size_t CountPrompts() {
  std::size_t n = 0;
  for (const CaseEntryOf& e : kCaseEntries) n += e.number != nullptr ? 1 : 0;
  return n;
}

// The number prompts appear in their order of asking (a prompt's order is
// its place among them), the velocity last; each question once; every row
// a number or a yes/no answer, never both. (A row is told by its member
// pointers: the sanitizers' builds cannot compare an object's address with
// null at compile time.)
consteval bool EveryEntryInItsPlace() {
  unsigned order = 0;
  unsigned questions = 0;
  float RunInputs::*last = nullptr;
  for (const CaseEntryOf& e : kCaseEntries) {
    if (e.name.empty() || (e.number == nullptr) == (e.flag == nullptr)) return false;
    if (e.number != nullptr) {
      if (e.prompt->order != order++ || e.prompt->field != e.used) return false;
      last = e.used;
    } else {
      if ((questions & (1u << static_cast<unsigned>(e.question))) != 0) return false;
      questions |= 1u << static_cast<unsigned>(e.question);
    }
  }
  constexpr unsigned kEveryQuestion = (1u << (static_cast<unsigned>(Question::CapEdge) + 1)) - 1;
  return last == &RunInputs::V && questions == kEveryQuestion;
}
static_assert(EveryEntryInItsPlace(),
              "kCaseEntries: every prompt in its order of asking and every question once");

}  // namespace case_entries

// The number of prompts, and the place in kCaseEntries of each prompt (by
// its order of asking) and of each question.
inline constexpr std::size_t kPromptCount = case_entries::CountPrompts();
inline constexpr auto kEntryOfPrompt = [] {
  std::array<std::uint8_t, kPromptCount> places{};
  for (std::size_t i = 0; i < kCaseEntries.size(); ++i) {
    if (kCaseEntries[i].number != nullptr) places[kCaseEntries[i].prompt->order] = std::uint8_t(i);
  }
  return places;
}();
inline constexpr auto kEntryOfQuestion = [] {
  std::array<std::uint8_t, static_cast<std::size_t>(Question::CapEdge) + 1> places{};
  for (std::size_t i = 0; i < kCaseEntries.size(); ++i) {
    if (kCaseEntries[i].flag != nullptr) {
      places[static_cast<std::size_t>(kCaseEntries[i].question)] = std::uint8_t(i);
    }
  }
  return places;
}();

// Judgements kept from one case to the next, for a run of many cases (one
// per thread): a prompt judges the same entry the same way (with the same
// value of the one field its further rule reads, the thickness's diameter),
// so a value that the cases share is judged once.
struct EntryMemo {
  struct Kept {
    bool valid = false;
    double entry = 0;
    float reads = 0;  // the field the prompt's further rule reads, when it has one
    EntryJudgement judged;
  };
  std::array<Kept, kPromptCount> kept;  // by prompt, in the order of asking
  SizeMemo sizes;                       // the size quantities of the last D and WT
  ObliquityMemo obliquities;            // the obliquity's quantities of the obliquities met
  BaselineMemo baseline;                // the baseline's band and power law of the last plate
};

// The case as an answer source: each entry judged by its prompt's
// descriptor (JudgeEntry) and stored as a typed line would be. The first
// refused entry is kept, and every later prompt is left as by ENTER.
class CaseAnswers {
 public:
  explicit CaseAnswers(const CaseInputs& c, EntryMemo* memo = nullptr) : c_(c), memo_(memo) {}

  Answer Number(const NumberPrompt& prompt, RunInputs& in);
  bool YesNo(Question question);
  void Show(Cue, const RunInputs&, const RunResults&) {}  // nothing to show
  SizeMemo* Sizes() { return memo_ != nullptr ? &memo_->sizes : nullptr; }
  ObliquityMemo* Obliquities() { return memo_ != nullptr ? &memo_->obliquities : nullptr; }

  const std::optional<EntryError>& Error() const { return error_; }
  // The notch answer as used: false when the question was not asked.
  bool Notched() const { return notched_; }
  // The entries the order of asking reached, up to and with the first
  // refused one (after it the dialog would ask that entry again).
  EntrySet Asked() const { return asked_; }

 private:
  // Keeps the first refused entry (out of the way of the common path).
  [[gnu::noinline]] void Refuse(const NumberPrompt& prompt, std::string_view name, bool missing,
                                double entry);

  const CaseInputs& c_;
  EntryMemo* memo_;
  std::optional<EntryError> error_;
  bool notched_ = false;
  EntrySet asked_ = 0;
};

// Defined here, so that the order of asking compiled for a case inlines it.
inline Answer CaseAnswers::Number(const NumberPrompt& p, RunInputs& in) {
  float& field = in.*p.field;
  if (error_) return {true, field};
  // The prompt's place in the order of asking is its place in the table; a
  // prompt a case has no entry for is left as by ENTER.
  const std::size_t k = p.order;
  if (k >= kPromptCount) return {true, field};
  const std::size_t place = kEntryOfPrompt[k];
  const CaseEntryOf& of = kCaseEntries[place];
  if (of.prompt != &p) return {true, field};
  asked_ |= EntrySet{1} << place;
  const std::string_view name = of.name;
  const std::optional<double>& entry = c_.*of.number;

  if (!entry) {
    // ENTER alone, accepted only where the prompt takes it.
    if (p.emptyNeedsPositive && !(field > 0.0f)) Refuse(p, name, true, 0);
    return {true, field};
  }
  EntryJudgement judged;
  if (memo_ != nullptr && (p.alsoLegal == nullptr || p.alsoLegalReads != nullptr)) {
    EntryMemo::Kept& kept = memo_->kept[k];
    const float reads = p.alsoLegalReads != nullptr ? in.*p.alsoLegalReads : 0.0f;
    if (!kept.valid || std::memcmp(&kept.entry, &*entry, sizeof kept.entry) != 0 ||
        std::memcmp(&kept.reads, &reads, sizeof reads) != 0) {
      kept = {true, *entry, reads, JudgeEntry(p, *entry, in)};
    }
    judged = kept.judged;
  } else {
    judged = JudgeEntry(p, *entry, in);
  }
  field = judged.value;
  if (!judged.legal) {
    Refuse(p, name, false, *entry);
    return {true, field};
  }
  return {false, static_cast<float>(*entry)};
}

// What entering a case leaves besides the records.
struct CaseEntry {
  std::optional<EntryError> error;  // set: the case cannot run
  bool NOTCHED = false;             // the notch answer as used
  EntrySet asked = 0;               // the entries asked (CaseAnswers::Asked)
};

// The case entered into the records in the order of asking. Entered on the
// start-up values (SetDefaults), it is the first run of a fresh program.
// With `memo`, judgements of earlier cases are reused.
CaseEntry EnterCase(const CaseInputs& c, RunInputs& in, RunResults& res, EntryMemo* memo = nullptr);

}  // namespace nbl
