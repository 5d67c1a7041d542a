#include "entry/case_entries.h"

namespace nbl {

namespace {

consteval bool EveryEntryInItsPlace() {
  for (unsigned k = 0; k < kCaseEntries.size(); ++k) {
    if (kCaseEntries[k].prompt->order != k) return false;
  }
  return true;
}
static_assert(EveryEntryInItsPlace(), "a prompt's order is its place in kCaseEntries");

}  // namespace

void CaseAnswers::Refuse(const NumberPrompt& p, std::string_view name, bool missing,
                         double entry) {
  error_ = EntryError{name, missing, entry, DescribeLegalEntries(p)};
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
