// The entry dialog of one run: the order of asking on the console.
#include "dialog/dialog.h"

#include "console/keys.h"
#include "dialog/ask_number.h"
#include "dialog/dialog_cues.h"

namespace nbl {

namespace {

const char* QuestionText(Question question) {
  switch (question) {
    case Question::SoftCap:
      return "Is AP Cap Soft/Tough = Under 350 Brinell Everywhere? (Y or N) ";
    case Question::Notched:
      return "AP Cap Edge Deeply Notched Or Face Hardness >= 600 Brinell? (Y or N) ";
    case Question::IntactCap:
      return "Allow Intact Cap Effect (Y or N)? ";
    case Question::CapEdge:
      return "Allow Cap Edge Effect? ('Y' or 'N'): ";
  }
  return "";
}

}  // namespace

Answer DialogAnswers::Number(const NumberPrompt& prompt, RunInputs& in) {
  return AskNumber(con_, in, prompt);
}

bool DialogAnswers::YesNo(Question question) {
  con_.PrintText(QuestionText(question));
  return ReadYesNo(con_) == 1;
}

void DialogAnswers::Show(Cue cue, const RunInputs& in, const RunResults& res) {
  ShowCue(con_, cue, in, res);
}

void RunEntryDialog(Console& con, RunInputs& in, RunResults& res) {
  DialogAnswers answers(con);
  AskRunEntries(answers, in, res);
}

}  // namespace nbl
