// The questions of an AP cap in use, and the cap values derived from them:
// CAPBASEPCT, CAPMULT, DECAPPED, SHATOBF, TSHATOB, EDGEMINT, EDGEHIT.
#include "console/keys.h"
#include "dialog/ask_number.h"
#include "dialog/dialog_steps.h"
#include "entry/entry_rules.h"
#include "entry/prompts.h"
#include "dialog/notes.h"

namespace nbl {

namespace {

// Hardness: a soft/tough cap, else whether its edge is deeply notched or
// its face very hard; sets SOFTCAP and CAPMULT.
void EnterCapHardness(Console& con, RunInputs& in) {
  con.PrintLine();
  CapWeightNote(con);
  in.SOFTCAP = 0;
  con.PrintLine();
  SoftCapNote(con);
  con.PrintLine();
  con.PrintText("Is AP Cap Soft/Tough = Under 350 Brinell Everywhere? (Y or N) ");
  if (ReadYesNo(con) == 1) {
    AnswerCapHardness(in, true, false);
    con.PrintLine();
    con.PrintLine("SKIPPING AP CAP NOTCH/HARDNESS LOGIC");
    return;
  }
  con.PrintLine();
  NotchNote(con);
  con.PrintLine();
  con.PrintText("AP Cap Edge Deeply Notched Or Face Hardness >= 600 Brinell? (Y or N) ");
  AnswerCapHardness(in, false, ReadYesNo(con) == 1);
}

void PrintShatterLine(Console& con, const char* text, float calibers) {
  con.PrintText(text);
  con.PrintNumber(calibers);
  con.PrintLine("CALIBER");
}

// The shatter thickness at normal, shown with the old values; TSHATOB is
// computed again from it, and a plate at least that thick decaps too.
void EnterShatterThickness(Console& con, RunInputs& in, RunResults& res) {
  con.PrintLine();
  ShatterThicknessNote(con);
  con.PrintLine();
  con.PrintLine("SHATTER PLATE THICKNESS DEFAULTS:");
  con.PrintLine("  0.66  CALIBER @ NORMAL FOR HARD CAP #1");
  con.PrintLine("  0.528 CALIBER @ NORMAL FOR HARD CAP #2");
  con.PrintLine("  0.33  CALIBER @ NORMAL FOR ANY SOFT/TOUGH CAP");
  con.PrintLine("ENTER ZERO OR NEGATIVE NUMBER TO SET/RESET DEFAULTS.");
  con.PrintLine();
  PrintShatterLine(con, ">>>OLD CAP SHATTER THICKNESS AT NORMAL (0 DEG) IS", in.TSHAT0);
  PrintShatterLine(con, ">>>OLD CAP SHATTER THICKNESS AT OB ANGLE       IS", res.TSHATOB);
  con.PrintLine();

  const Answer answer = AskNumber(con, in, kShatterThicknessPrompt);
  SettleShatterThickness(in, res, !answer.empty, answer.entry);
  con.PrintLine();
  if (answer.empty) {
    con.PrintLine(">>CAP SHATTER THICKNESS AT NORMAL IN CALIBERS UNCHANGED");
  } else {
    PrintShatterLine(con, ">>>NEW CAP SHATTER THICKNESS @ NORMAL        IS", in.TSHAT0);
  }
  PrintShatterLine(con, ">>>NEW CAP SHATTER THICKNESS AT NEW OB ANGLE IS", res.TSHATOB);
}

void EnterIntactCap(Console& con, RunInputs& in) {
  con.PrintLine();
  IntactCapNote(con);
  con.PrintLine();
  in.INTACTON = 0;
  con.PrintText("Allow Intact Cap Effect (Y or N)? ");
  const bool allowed = ReadYesNo(con) == 1;
  AnswerIntactCap(in, allowed);
  if (allowed) {
    con.PrintLine();
    IntactCapRulesNote(con);
    con.PrintLine();
    AskNumber(con, in, kIntactMultiplierPrompt);
  }
}

constexpr const char* kRestoringEdgeDefaults =
    "RESTORING DEFAULT DROP = -12% & THICKNESS MULTIPLIER = 1.00 FOR FUTURE RUN.";

}  // namespace

void EnterCapEdge(Console& con, RunInputs& in, RunResults& res) {
  con.PrintLine();
  if (in.SOFTCAP == 1.0f) {
    con.PrintLine("SOFT/TOUGH CAP HAS NO CAP EDGE EFFECT.");
    con.PrintLine(kRestoringEdgeDefaults);
    AnswerCapEdge(in, res, false);
    return;
  }
  CapEdgeNote(con);
  con.PrintLine();
  con.PrintText("Allow Cap Edge Effect? ('Y' or 'N'): ");
  const bool allowed = ReadYesNo(con) == 1;
  AnswerCapEdge(in, res, allowed);
  if (!allowed) {
    con.PrintLine(kRestoringEdgeDefaults);
    return;
  }
  con.PrintLine();
  con.PrintLine("ENTER NEGATIVE VALUE -- EFFECT CANNOT MAKE PENETRATION MORE DIFFICULT.");
  con.PrintLine();
  AskNumber(con, in, kEdgeDropPrompt);
  con.PrintLine();
  EdgeMultiplierNote(con);
  con.PrintLine();
  AskNumber(con, in, kEdgeMultiplierPrompt);
  SettleEdgeEffect(in, res);
}

void EnterCapQuestions(Console& con, RunInputs& in, RunResults& res) {
  // ENTER passes the cap number only while a cap is selected.
  AskNumber(con, in, kCapNumberPrompt);
  SettleCapNumber(in, res);

  EnterCapHardness(con, in);

  con.PrintLine();
  DecappingNote(con);
  con.PrintLine();
  con.PrintLine("THIS VALUE CAN BE ACCURATE TO 4 DECIMAL PLACES.");
  con.PrintLine();
  AskNumber(con, in, kDecappingPrompt);
  SettleDecapping(in, res);

  con.PrintLine();
  CapEffectsNote(con);
  con.PrintLine();
  AskNumber(con, in, kShatteredMultiplierPrompt);
  SettleShatterObliquity(in, res);

  EnterShatterThickness(con, in, res);
  EnterIntactCap(con, in);
  EnterCapEdge(con, in, res);
}

}  // namespace nbl
