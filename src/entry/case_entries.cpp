#include "entry/case_entries.h"

#include <array>
#include <cstring>

#include "entry/prompts.h"

namespace nbl {

namespace {

// The entry of each prompt in a case, in the order of asking.
struct CaseEntryOf {
  const NumberPrompt* prompt;
  std::optional<double> CaseInputs::*entry;
  std::string_view name;
};

constexpr std::array<CaseEntryOf, 19> kCaseEntries = {{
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

consteval bool EveryEntryInItsPlace() {
  for (unsigned k = 0; k < kCaseEntries.size(); ++k) {
    if (kCaseEntries[k].prompt->order != k) return false;
  }
  return true;
}
static_assert(EveryEntryInItsPlace(), "a prompt's order is its place in kCaseEntries");

}  // namespace

Answer CaseAnswers::Number(const NumberPrompt& p, RunInputs& in) {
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
    if (p.emptyNeedsPositive && !(field > 0.0f)) {
      error_ = EntryError{name, true, 0, DescribeLegalEntries(p)};
    }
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
    error_ = EntryError{name, false, *entry, DescribeLegalEntries(p)};
    return {true, field};
  }
  return {false, static_cast<float>(*entry)};
}

bool CaseAnswers::YesNo(Question question) {
  switch (question) {
    case Question::SoftCap:
      return c_.SOFTCAP;
    case Question::Notched:
      notched_ = c_.NOTCHED;
      return c_.NOTCHED;
    case Question::IntactCap:
      return c_.INTACTON;
    case Question::CapEdge:
      return c_.EDGEON;
  }
  return false;
}

CaseEntry EnterCase(const CaseInputs& c, RunInputs& in, RunResults& res, EntryMemo* memo) {
  CaseAnswers answers(c, memo);
  AskRunEntries(answers, in, res);
  return {answers.Error(), answers.Notched()};
}

}  // namespace nbl
