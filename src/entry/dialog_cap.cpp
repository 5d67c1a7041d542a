// The questions of an AP cap in use, and the cap values derived from them:
// CAPBASEPCT, CAPMULT, DECAPPED, SHATOBF, TSHATOB, EDGEMINT, EDGEHIT.
#include <optional>

#include "driver/keys.h"
#include "entry/derived.h"
#include "entry/dialog_steps.h"
#include "entry/prompts.h"
#include "text/pages.h"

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
  con.PrintText("Is AP Cap Soft/Tough = Under 350 Brinell Everywhere? (Y or N) ", false);
  if (ReadYesNo(con) == 1) {
    in.SOFTCAP = 1;
    in.CAPMULT = CapMultiplier(true, false);
    con.PrintLine();
    con.PrintLine("SKIPPING AP CAP NOTCH/HARDNESS LOGIC");
    return;
  }
  con.PrintLine();
  NotchNote(con);
  con.PrintLine();
  con.PrintText("AP Cap Edge Deeply Notched Or Face Hardness >= 600 Brinell? (Y or N) ", false);
  in.CAPMULT = CapMultiplier(false, ReadYesNo(con) == 1);
}

void PrintShatterLine(Console& con, const char* text, float calibers) {
  con.Write(text);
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
  con.PrintLine();
  if (answer.empty) {
    con.PrintLine(">>CAP SHATTER THICKNESS AT NORMAL IN CALIBERS UNCHANGED");
  } else {
    // Judged on the entry: one above 0 that rounded to 0 stays 0.
    if (answer.entry <= 0.0f) in.TSHAT0 = DefaultShatterThickness(in.SOFTCAP, in.CAPNUM);
    PrintShatterLine(con, ">>>NEW CAP SHATTER THICKNESS @ NORMAL        IS", in.TSHAT0);
  }
  res.TSHATOB = ShatterThicknessAtObliquity(in.TSHAT0, res.SHATOBF);
  PrintShatterLine(con, ">>>NEW CAP SHATTER THICKNESS AT NEW OB ANGLE IS", res.TSHATOB);
  if (res.TD >= res.TSHATOB) res.DECAPPED = 1;
}

void EnterIntactCap(Console& con, RunInputs& in) {
  con.PrintLine();
  IntactCapNote(con);
  con.PrintLine();
  in.INTACTON = 0;
  con.PrintText("Allow Intact Cap Effect (Y or N)? ", false);
  if (ReadYesNo(con) == 1) {
    in.INTACTON = 1;
    con.PrintLine();
    IntactCapRulesNote(con);
    con.PrintLine();
    AskNumber(con, in, kIntactMultiplierPrompt);
  } else {
    in.INTMULT = 1;
  }
}

// No cap edge effect in this run; its entries back at their defaults.
void ClearEdgeEffect(RunInputs& in, RunResults& res) {
  in.EDGEON = 0;
  in.EDGETMULT = 1;
  res.EDGEHIT = 0;
  in.EDGEDROP = -12;
  res.EDGEUSED = 0;
}

constexpr const char* kRestoringEdgeDefaults =
    "RESTORING DEFAULT DROP = -12% & THICKNESS MULTIPLIER = 1.00 FOR FUTURE RUN.";

}  // namespace

void EnterCapEdge(Console& con, RunInputs& in, RunResults& res) {
  con.PrintLine();
  if (in.SOFTCAP == 1.0f) {
    con.PrintLine("SOFT/TOUGH CAP HAS NO CAP EDGE EFFECT.");
    con.PrintLine(kRestoringEdgeDefaults);
    ClearEdgeEffect(in, res);
    return;
  }
  CapEdgeNote(con);
  con.PrintLine();
  con.PrintText("Allow Cap Edge Effect? ('Y' or 'N'): ", false);
  if (ReadYesNo(con) == 0) {
    ClearEdgeEffect(in, res);
    con.PrintLine(kRestoringEdgeDefaults);
    return;
  }
  in.EDGEON = 1;
  con.PrintLine();
  con.PrintLine("ENTER NEGATIVE VALUE -- EFFECT CANNOT MAKE PENETRATION MORE DIFFICULT.");
  con.PrintLine();
  AskNumber(con, in, kEdgeDropPrompt);
  con.PrintLine();
  EdgeMultiplierNote(con);
  con.PrintLine();
  AskNumber(con, in, kEdgeMultiplierPrompt);

  // Below 50 degrees the minimum thickness is not computed (the last value
  // stays) and the effect does not occur.
  const std::optional<float> edgemint = EdgeMinThickness(in.OB, in.EDGETMULT, in.PE);
  if (edgemint) {
    res.EDGEMINT = *edgemint;
    res.EDGEHIT = EdgeHit(res.TD, res.EDGEMINT);
  } else {
    res.EDGEHIT = 0;
  }
}

void EnterCapQuestions(Console& con, RunInputs& in, RunResults& res) {
  // ENTER passes the cap number only while a cap is selected.
  AskNumber(con, in, kCapNumberPrompt);
  res.CAPBASEPCT = CapBasePct(in.CAPNUM);

  EnterCapHardness(con, in);

  con.PrintLine();
  DecappingNote(con);
  con.PrintLine();
  con.PrintLine("THIS VALUE CAN BE ACCURATE TO 4 DECIMAL PLACES.");
  con.PrintLine();
  AskNumber(con, in, kDecappingPrompt);
  res.DECAPPED = Decapped(res.TD, in.TDECAP);

  con.PrintLine();
  CapEffectsNote(con);
  con.PrintLine();
  AskNumber(con, in, kShatteredMultiplierPrompt);
  res.SHATOBF = ShatterObliquityFactor(in.OB);
  res.TSHATOB = ShatterThicknessAtObliquity(in.TSHAT0, res.SHATOBF);

  EnterShatterThickness(con, in, res);
  EnterIntactCap(con, in);
  EnterCapEdge(con, in, res);
}

}  // namespace nbl
