// One run's entries given beforehand (a row of a table of cases, a call
// from another program), answered in the order of asking without a console.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "entry/number_prompt.h"
#include "entry/order_of_asking.h"
#include "entry/prompts.h"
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

// The entry of each prompt in a case, in the order of asking: a prompt's
// order is its place here.
struct CaseEntryOf {
  const NumberPrompt* prompt;
  std::optional<double> CaseInputs::*entry;
  std::string_view name;
};

inline constexpr std::array<CaseEntryOf, 19> kCaseEntries = {{
    {&kDiameterPrompt, &CaseInputs::D, "D"},
    {&kWeightPrompt, &CaseInputs::WT, "WT"},
    {&kThicknessPrompt, &CaseInputs::T, "T"},
    {&kQualityPrompt, &CaseInputs::QUAL, "QUAL"},
    {&kElongationPrompt, &CaseInputs::PE, "PE"},
    {&kObliquityPrompt, &CaseInputs::OB, "OB"},
    {&kWindscreenWeightPrompt, &CaseInputs::WSPCT, "WSPCT"},
    {&kWindscreenMultiplierPrompt, &CaseInputs::WSMULT, "WSMULT"},
    {&kHoodWeightPrompt, &CaseInputs::HOODPCT, "HOODPCT"},
    {&kCapWeightPrompt, &CaseInputs::CAPPCT, "CAPPCT"},
    {&kCapNumberPrompt, &CaseInputs::CAPNUM, "CAPNUM"},
    {&kDecappingPrompt, &CaseInputs::TDECAP, "TDECAP"},
    {&kShatteredMultiplierPrompt, &CaseInputs::SHATMULT, "SHATMULT"},
    {&kShatterThicknessPrompt, &CaseInputs::TSHAT0, "TSHAT0"},
    {&kIntactMultiplierPrompt, &CaseInputs::INTMULT, "INTMULT"},
    {&kEdgeDropPrompt, &CaseInputs::EDGEDROP, "EDGEDROP"},
    {&kEdgeMultiplierPrompt, &CaseInputs::EDGETMULT, "EDGETMULT"},
    {&kOutsideNblPrompt, &CaseInputs::USERNBL, "USERNBL"},
    {&kVelocityPrompt, &CaseInputs::V, "V"},
}};

// Judgements kept from one case to the next, for a run of many cases (one
// per thread): a prompt judges the same entry the same way, unless its
// further rule reads the other entries, so a value that the cases share is
// judged once.
struct EntryMemo {
  struct Kept {
    bool valid = false;
    double entry = 0;
    EntryJudgement judged;
  };
  std::array<Kept, 19> kept;  // by prompt, in the order of asking
  SizeMemo sizes;             // the size quantities of the last D and WT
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

  const std::optional<EntryError>& Error() const { return error_; }
  // The notch answer as used: false when the question was not asked.
  bool Notched() const { return notched_; }

 private:
  // Keeps the first refused entry (out of the way of the common path).
  [[gnu::noinline]] void Refuse(const NumberPrompt& prompt, std::string_view name, bool missing,
                                double entry);

  const CaseInputs& c_;
  EntryMemo* memo_;
  std::optional<EntryError> error_;
  bool notched_ = false;
};

// Defined here, so that the order of asking compiled for a case inlines it.
inline Answer CaseAnswers::Number(const NumberPrompt& p, RunInputs& in) {
  float& field = in.*p.field;
  if (error_) return {true, field};
  // The prompt's place in the order of asking is its place in the table; a
  // prompt a case has no entry for is left as by ENTER.
  const std::size_t k = p.order;
  if (k >= kCaseEntries.size() || kCaseEntries[k].prompt != &p) return {true, field};
  const std::string_view name = kCaseEntries[k].name;
  const std::optional<double>& entry = c_.*kCaseEntries[k].entry;

  if (!entry) {
    // ENTER alone, accepted only where the prompt takes it.
    if (p.emptyNeedsPositive && !(field > 0.0f)) Refuse(p, name, true, 0);
    return {true, field};
  }
  EntryJudgement judged;
  if (memo_ != nullptr && p.alsoLegal == nullptr) {
    EntryMemo::Kept& kept = memo_->kept[k];
    if (!kept.valid || std::memcmp(&kept.entry, &*entry, sizeof kept.entry) != 0) {
      kept = {true, *entry, JudgeEntry(p, *entry, in)};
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
};

// The case entered into the records in the order of asking. Entered on the
// start-up values (SetDefaults), it is the first run of a fresh program.
// With `memo`, judgements of earlier cases are reused.
CaseEntry EnterCase(const CaseInputs& c, RunInputs& in, RunResults& res,
                    EntryMemo* memo = nullptr);

}  // namespace nbl
