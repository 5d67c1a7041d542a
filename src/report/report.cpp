#include "report/report.h"

#include "numeric/numeric.h"
#include "report/report_coverings.h"
#include "report/report_lines.h"
#include "report/report_nbl.h"
#include "report/report_outcome.h"

namespace nbl {

namespace {

// Plate and projectile as used: thickness in inches and calibers, elongation
// and quality, diameter.
void PrintPlateAndProjectile(Console& con, const RunInputs& in) {
  // T / D is rounded from its extended value; TD (stored first) is the
  // ratio the covering rules compare.
  const float tInches = round3(in.T);
  const float tCalibers = round3(static_cast<ext>(in.T) / in.D);
  con.PrintText("Actual Plate Thickness =");
  con.PrintNumber(tInches);
  con.PrintText(UnitWord(tInches, "inch", "inches"));
  con.PrintText(" ---");
  con.PrintNumber(tCalibers);
  con.PrintLine(UnitWord(tCalibers, "caliber", "calibers"));

  con.PrintText("% Elongation =");
  con.PrintNumber(round3(in.PE));
  con.PrintText("-- Plate Quality (T(STS)/T(Plate w/Same NBL))=");
  con.PrintNumber(round3(in.QUAL), true);

  const float d = round3(in.D);
  con.PrintText("Projectile Diameter =");
  con.PrintNumber(d);
  con.PrintLine(UnitWord(d, "inch", "inches"));
}

// Striking velocity and obliquity; an entered 80 degrees (held as 79.9999)
// shows as 80.
void PrintStrikingConditions(Console& con, const RunInputs& in) {
  con.PrintText("Striking Velocity (V) =");
  con.PrintNumber(whole(in.V));
  con.PrintText("ft/sec -- ");
  con.PrintText("Obliquity Angle (OB) =");
  con.PrintNumber(round2(in.OB));
  con.PrintLine("deg");
}

}  // namespace

void PrintReport(Console& con, const RunInputs& in, const RunResults& res) {
  con.ClearScreen();
  con.PrintLine("BEGIN OUTPUTS:");
  PrintPlateAndProjectile(con, in);
  PrintCoverings(con, in, res);
  con.PrintLine();
  PrintStrikingConditions(con, in);
  con.PrintLine();
  PrintNblLines(con, in, res);
  con.PrintLine();
  PrintOutcome(con, in, res);
  con.PrintLine();
}

}  // namespace nbl
