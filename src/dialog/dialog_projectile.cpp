// The projectile and plate entries and, after the coverings, the outside
// NBL and the striking velocity.
#include "numeric/numeric.h"
#include "entry/derived.h"
#include "dialog/ask_number.h"
#include "dialog/dialog_steps.h"
#include "entry/entry_rules.h"
#include "entry/prompts.h"
#include "model/baseline.h"
#include "dialog/notes.h"

namespace nbl {

void EnterProjectile(Console& con, RunInputs& in, RunResults& res) {
  AskNumber(con, in, kDiameterPrompt);
  con.PrintLine();
  con.PrintLine("WEIGHT CAN BE ENTERED TO 5 DECIMAL PLACES FOR VERY SMALL PROJECTILES.");
  con.PrintLine("IF PROJECTILE WEIGHS 1 POUND OR MORE, 3-DECIMAL-PLACE RULE APPLIES.");
  con.PrintLine();

  AskNumber(con, in, kWeightPrompt);
  DeriveSizeQuantities(in, res);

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

void EnterPlateThickness(Console& con, RunInputs& in, RunResults& res) {
  // From the kept thickness and the new diameter, so that ENTER keeps the
  // ratio of the kept thickness.
  res.TD = PlateCalibers(in.T, in.D);
  AskNumber(con, in, kThicknessPrompt);
  SettlePlateThickness(in, res);

  con.PrintText("PLATE THICKNESS IN CALIBERS =");
  con.PrintNumber(res.TD, true);
  con.PrintLine();
  QualityNote(con);
  con.PrintLine();
}

void EnterQuality(Console& con, RunInputs& in) {
  AskNumber(con, in, kQualityPrompt);
  con.PrintLine();
  ElongationNote(con);
  con.PrintLine();
}

void EnterElongation(Console& con, RunInputs& in) {
  AskNumber(con, in, kElongationPrompt);
  con.PrintLine();
}

void EnterObliquity(Console& con, RunInputs& in, RunResults& res) {
  AskNumber(con, in, kObliquityPrompt);
  con.PrintLine();
  SettleObliquity(in, res);
  CoveringThicknessNote(con);
  con.PrintLine();
}

void EnterOutsideNbl(Console& con, RunInputs& in) {
  con.PrintLine();
  VelocityEntriesNote(con);
  con.PrintLine();
  AskNumber(con, in, kOutsideNblPrompt);
  SettleOutsideNbl(in);
  if (in.USERNBL == 0.0f) {
    con.PrintLine("ZERO: NBL = M79 CALCULATIONS + CAP/HOOD/WINDSCREEN.");
  } else {
    con.PrintText("USING NON-M79 NBL =");
    con.PrintNumber(in.USERNBL);
    con.PrintLine("FT/SEC + CAP/HOOD/WINDSCREEN.");
  }
}

void EnterVelocity(Console& con, RunInputs& in) {
  con.PrintLine();
  AskNumber(con, in, kVelocityPrompt);
}

}  // namespace nbl
