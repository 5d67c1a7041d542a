// One run's entries given beforehand (a row of a table of cases, a call
// from another program), answered in the order of asking without a console.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "entry/order_of_asking.h"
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
class CaseAnswers : public AnswerSource {
 public:
  explicit CaseAnswers(const CaseInputs& c, EntryMemo* memo = nullptr) : c_(c), memo_(memo) {}

  Answer Number(const NumberPrompt& prompt, RunInputs& in) override;
  bool YesNo(Question question) override;
  SizeMemo* Sizes() override { return memo_ != nullptr ? &memo_->sizes : nullptr; }

  const std::optional<EntryError>& Error() const { return error_; }
  // The notch answer as used: false when the question was not asked.
  bool Notched() const { return notched_; }

 private:
  const CaseInputs& c_;
  EntryMemo* memo_;
  std::optional<EntryError> error_;
  bool notched_ = false;
};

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
