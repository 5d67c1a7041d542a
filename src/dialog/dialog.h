// The entry dialog on the console: the order of asking answered with the
// user's lines and keys, with the dialog's notes, limits and echoes at its
// cues.
#pragma once

#include "console/console.h"
#include "entry/order_of_asking.h"
#include "records/run_inputs.h"
#include "records/run_results.h"

namespace nbl {

// The console as an answer source: every numeric prompt runs AskNumber,
// every question prints its text and reads a Y or N key, every cue prints
// the dialog's lines for it.
class DialogAnswers {
 public:
  explicit DialogAnswers(Console& con) : con_(con) {}

  Answer Number(const NumberPrompt& prompt, RunInputs& in);
  bool YesNo(Question question);
  void Show(Cue cue, const RunInputs& in, const RunResults& res);
  // Every run derives its size quantities afresh.
  SizeMemo* Sizes() { return nullptr; }

 private:
  Console& con_;
};

// Asks every input of one run in order, fills RunInputs and the values the
// dialog derives (TD, the size and obliquity quantities, the cap values).
void RunEntryDialog(Console& con, RunInputs& in, RunResults& res);

}  // namespace nbl
