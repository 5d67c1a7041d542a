// The nose-covering entries: windscreen, hood and AP cap weight. A hood and
// an AP cap exclude each other: a hood in use resets the cap entries and
// skips every cap question.
#include "dialog/ask_number.h"
#include "dialog/dialog_steps.h"
#include "entry/entry_rules.h"
#include "entry/prompts.h"
#include "dialog/notes.h"

namespace nbl {

namespace {

// Echoes of the covering weights kept by ENTER while the covering is in use.
constexpr Echo kWindscreenPercentEcho{"Windscreen Percent Used is", "percent", "percent"};
constexpr Echo kHoodPercentEcho{"Hood Percent Used is", "percent", "percent"};
constexpr Echo kCapPercentEcho{"AP Cap Percent Used is", "percent", "percent"};

}  // namespace

void EnterWindscreen(Console& con, RunInputs& in) {
  const Answer answer = AskNumber(con, in, kWindscreenWeightPrompt);
  if (!SettleWindscreen(in)) {
    con.PrintLine("No windscreen.");
    return;
  }
  if (answer.empty) PrintEcho(con, kWindscreenPercentEcho, in.WSPCT);
  con.PrintLine();
  WindscreenVariantsNote(con);
  con.PrintLine();
  AskNumber(con, in, kWindscreenMultiplierPrompt);
}

bool EnterHood(Console& con, RunInputs& in, RunResults& res) {
  con.PrintLine();
  HoodNote(con);
  con.PrintLine();
  const Answer answer = AskNumber(con, in, kHoodWeightPrompt);
  // "In use" is judged on the stored, rounded weight.
  if (SettleHood(in, res)) {
    if (answer.empty) {
      PrintEcho(con, kHoodPercentEcho, in.HOODPCT);
    } else {
      con.PrintLine("Hood replaces AP Cap, so AP Cap Weight zeroed & cap entries set to defaults.");
    }
    return true;
  }
  con.PrintLine("No Hood.");
  con.PrintLine();
  return false;
}

bool EnterCapWeight(Console& con, RunInputs& in, RunResults& res) {
  const Answer answer = AskNumber(con, in, kCapWeightPrompt);
  if (!SettleCapWeight(in, res, !answer.empty)) {
    con.PrintLine("No AP Cap.");
    return false;
  }
  if (answer.empty) {
    PrintEcho(con, kCapPercentEcho, in.CAPPCT);
  } else {
    con.PrintLine("An AP Cap replaces a Hood, so any prior Hood Weight zeroed.");
    con.PrintLine();
  }
  return true;
}

void EnterCoverings(Console& con, RunInputs& in, RunResults& res) {
  EnterWindscreen(con, in);
  if (EnterHood(con, in, res)) return;
  if (!EnterCapWeight(con, in, res)) return;
  EnterCapQuestions(con, in, res);
}

}  // namespace nbl
