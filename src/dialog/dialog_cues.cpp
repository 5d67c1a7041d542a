// What the entry dialog prints at each cue of the order of asking: the
// notes between the prompts, the limits and values it has just derived, and
// the echoes of covering weights kept by ENTER.
#include "dialog/dialog_cues.h"

#include "dialog/ask_number.h"
#include "dialog/note_blocks.h"
#include "dialog/note_pages.h"
#include "entry/plate_and_cap_values.h"

namespace nbl {

namespace {

// Echoes of the covering weights kept by ENTER while the covering is in use.
constexpr Echo kWindscreenPercentEcho{"Windscreen Percent Used is", "percent", "percent"};
constexpr Echo kHoodPercentEcho{"Hood Percent Used is", "percent", "percent"};
constexpr Echo kCapPercentEcho{"AP Cap Percent Used is", "percent", "percent"};

constexpr const char* kRestoringEdgeDefaults =
    "RESTORING DEFAULT DROP = -12% & THICKNESS MULTIPLIER = 1.00 FOR FUTURE RUN.";

void PrintShatterLine(Console& con, const char* text, float calibers) {
  con.PrintText(text);
  con.PrintNumber(calibers);
  con.PrintLine("CALIBER");
}

// A note framed by empty lines.
void FramedNote(Console& con, void (*note)(Console&)) {
  con.PrintLine();
  note(con);
  con.PrintLine();
}

// ---- Projectile, plate and obliquity -------------------------------------

void ThicknessLimits(Console& con, const RunInputs& in) {
  // The unit word follows D, not the printed number.
  con.PrintLine();
  con.PrintText("MAXIMUM ALLOWED PLATE THICKNESS IS 6 CALIBERS =");
  con.PrintNumber(MaxPlateThickness(in.D));
  con.PrintLine(in.D <= 1.0f ? "INCH" : "INCHES");
  con.PrintText("MINIMUM ALLOWED PLATE THICKNESS IS .001 CALIBER =");
  con.PrintNumber(MinPlateThickness(in.D));
  con.PrintLine("INCH");
  con.PrintLine();
}

void PlateCalibersLine(Console& con, const RunResults& res) {
  con.PrintText("PLATE THICKNESS IN CALIBERS =");
  con.PrintNumber(res.TD, true);
  con.PrintLine();
  QualityNote(con);
  con.PrintLine();
}

// ---- AP cap ----------------------------------------------------------------

void ShatterThicknessDefaults(Console& con, const RunInputs& in, const RunResults& res) {
  FramedNote(con, ShatterThicknessNote);
  con.PrintLine("SHATTER PLATE THICKNESS DEFAULTS:");
  con.PrintLine("  0.66  CALIBER @ NORMAL FOR HARD CAP #1");
  con.PrintLine("  0.528 CALIBER @ NORMAL FOR HARD CAP #2");
  con.PrintLine("  0.33  CALIBER @ NORMAL FOR ANY SOFT/TOUGH CAP");
  con.PrintLine("ENTER ZERO OR NEGATIVE NUMBER TO SET/RESET DEFAULTS.");
  con.PrintLine();
  PrintShatterLine(con, ">>>OLD CAP SHATTER THICKNESS AT NORMAL (0 DEG) IS", in.TSHAT0);
  PrintShatterLine(con, ">>>OLD CAP SHATTER THICKNESS AT OB ANGLE       IS", res.TSHATOB);
  con.PrintLine();
}

void ShatterThicknessResult(Console& con, const RunInputs& in, const RunResults& res, bool kept) {
  con.PrintLine();
  if (kept) {
    con.PrintLine(">>CAP SHATTER THICKNESS AT NORMAL IN CALIBERS UNCHANGED");
  } else {
    PrintShatterLine(con, ">>>NEW CAP SHATTER THICKNESS @ NORMAL        IS", in.TSHAT0);
  }
  PrintShatterLine(con, ">>>NEW CAP SHATTER THICKNESS AT NEW OB ANGLE IS", res.TSHATOB);
}

// ---- Outside NBL -------------------------------------------------------------

void OutsideNblUsed(Console& con, const RunInputs& in) {
  if (in.USERNBL == 0.0f) {
    con.PrintLine("ZERO: NBL = M79 CALCULATIONS + CAP/HOOD/WINDSCREEN.");
  } else {
    con.PrintText("USING NON-M79 NBL =");
    con.PrintNumber(in.USERNBL);
    con.PrintLine("FT/SEC + CAP/HOOD/WINDSCREEN.");
  }
}

}  // namespace

void ShowCue(Console& con, Cue cue, const RunInputs& in, const RunResults& res) {
  switch (cue) {
    // Projectile, plate and obliquity.
    case Cue::AfterDiameter:
      con.PrintLine();
      con.PrintLine("WEIGHT CAN BE ENTERED TO 5 DECIMAL PLACES FOR VERY SMALL PROJECTILES.");
      con.PrintLine("IF PROJECTILE WEIGHS 1 POUND OR MORE, 3-DECIMAL-PLACE RULE APPLIES.");
      con.PrintLine();
      return;
    case Cue::AfterSize:
      ThicknessLimits(con, in);
      return;
    case Cue::AfterThickness:
      PlateCalibersLine(con, res);
      return;
    case Cue::AfterQuality:
      FramedNote(con, ElongationNote);
      return;
    case Cue::AfterElongation:
      con.PrintLine();
      return;
    case Cue::AfterObliquity:
      FramedNote(con, CoveringThicknessNote);
      return;

    // Windscreen and hood.
    case Cue::NoWindscreen:
      con.PrintLine("No windscreen.");
      return;
    case Cue::WindscreenKept:
      PrintEcho(con, kWindscreenPercentEcho, in.WSPCT);
      FramedNote(con, WindscreenVariantsNote);
      return;
    case Cue::WindscreenEntered:
      FramedNote(con, WindscreenVariantsNote);
      return;
    case Cue::BeforeHood:
      FramedNote(con, HoodNote);
      return;
    case Cue::HoodKept:
      // "In use" is judged on the stored, rounded weight.
      PrintEcho(con, kHoodPercentEcho, in.HOODPCT);
      return;
    case Cue::HoodEntered:
      con.PrintLine("Hood replaces AP Cap, so AP Cap Weight zeroed & cap entries set to defaults.");
      return;
    case Cue::NoHood:
      con.PrintLine("No Hood.");
      con.PrintLine();
      return;

    // AP cap.
    case Cue::NoCap:
      con.PrintLine("No AP Cap.");
      return;
    case Cue::CapKept:
      PrintEcho(con, kCapPercentEcho, in.CAPPCT);
      return;
    case Cue::CapEntered:
      con.PrintLine("An AP Cap replaces a Hood, so any prior Hood Weight zeroed.");
      con.PrintLine();
      return;
    case Cue::BeforeHardness:
      FramedNote(con, CapWeightNote);
      SoftCapNote(con);
      con.PrintLine();
      return;
    case Cue::SoftCapAnswered:
      con.PrintLine();
      con.PrintLine("SKIPPING AP CAP NOTCH/HARDNESS LOGIC");
      return;
    case Cue::BeforeNotch:
      FramedNote(con, NotchNote);
      return;
    case Cue::BeforeDecapping:
      FramedNote(con, DecappingNote);
      con.PrintLine("THIS VALUE CAN BE ACCURATE TO 4 DECIMAL PLACES.");
      con.PrintLine();
      return;
    case Cue::BeforeShatteredMultiplier:
      FramedNote(con, CapEffectsNote);
      return;
    case Cue::BeforeShatterThickness:
      ShatterThicknessDefaults(con, in, res);
      return;
    case Cue::ShatterThicknessKept:
      ShatterThicknessResult(con, in, res, true);
      return;
    case Cue::ShatterThicknessEntered:
      ShatterThicknessResult(con, in, res, false);
      return;
    case Cue::BeforeIntactCap:
      FramedNote(con, IntactCapNote);
      return;
    case Cue::BeforeIntactMultiplier:
      FramedNote(con, IntactCapRulesNote);
      return;
    case Cue::SoftCapHasNoEdge:
      con.PrintLine();
      con.PrintLine("SOFT/TOUGH CAP HAS NO CAP EDGE EFFECT.");
      con.PrintLine(kRestoringEdgeDefaults);
      return;
    case Cue::BeforeCapEdge:
      FramedNote(con, CapEdgeNote);
      return;
    case Cue::EdgeNotAllowed:
      con.PrintLine(kRestoringEdgeDefaults);
      return;
    case Cue::BeforeEdgeDrop:
      con.PrintLine();
      con.PrintLine("ENTER NEGATIVE VALUE -- EFFECT CANNOT MAKE PENETRATION MORE DIFFICULT.");
      con.PrintLine();
      return;
    case Cue::BeforeEdgeMultiplier:
      FramedNote(con, EdgeMultiplierNote);
      return;

    // Outside NBL and velocity.
    case Cue::BeforeOutsideNbl:
      FramedNote(con, VelocityEntriesNote);
      return;
    case Cue::AfterOutsideNbl:
      OutsideNblUsed(con, in);
      return;
    case Cue::BeforeVelocity:
      con.PrintLine();
      return;
  }
}

}  // namespace nbl
