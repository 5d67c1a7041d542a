// Report lines of the ballistic limits and of the covering effects.
#include "report/report_nbl.h"

#include <string>

#include "numeric/number_text.h"
#include "numeric/numeric.h"
#include "report/report_lines.h"
#include "outcome/run_figures.h"

namespace nbl {

namespace {

// The effect line: each covering's NBL change in percent, joined by "--",
// and their total. A negative figure after an "=" gets an extra blank so that
// its minus sign stands apart. Large multipliers or a large edge drop can
// make the line longer than the screen; it then breaks before ">TOTAL=".
void PrintEffectLine(Console& con, const RunInputs& in, const RunResults& res) {
  const bool windscreen = in.WSPCT > 0.0f;
  const bool hood = in.HOODPCT > 0.0f;
  const bool cap = in.CAPPCT > 0.0f;
  if (!windscreen && !hood && !cap) {
    con.PrintLine("Using Bare-Nose NBL for all computations");
    return;
  }
  std::string terms = "% NBL Change: ";
  if (windscreen) terms += "Windscrn=" + FormatNumber(EffectPercent(res.WSEFF));
  if (windscreen && (hood || cap)) terms += "--";
  if (hood) terms += "Hood=" + FormatNumber(EffectPercent(res.HOODEFF));
  if (cap) {
    terms += "AP Cap=" + FormatNumber(EffectPercent(res.CAPEFF));
    terms += "--Edge=";
    if (res.EDGEUSED < 0.0f) terms += " ";
    terms += FormatNumber(res.EDGEUSED);
  }
  const float total = EffectTotal(res);
  std::string totalText = ">TOTAL=";
  if (total == 0.0f) {
    totalText += " 0";
  } else {
    if (total < 0.0f) totalText += " ";
    totalText += FormatNumber(total);
  }
  PrintLineOrBreak(con, terms, totalText);
}

}  // namespace

void PrintNblLines(Console& con, const RunInputs& in, const RunResults& res) {
  const bool userNbl = in.USERNBL > 0.0f;
  con.PrintText("***TRUE Navy Ballistic Limit   =");
  con.PrintNumber(res.TN);
  con.PrintLine(userNbl ? "ft/sec (User NBL + All effects)" : "ft/sec (M79 + All effects)");
  con.PrintLine(userNbl ? ">>>ALWAYS NOSE-FIRST (NO BASE-FIRST DATA)<<<"
                        : ">>>BASE-FIRST IF NBL(True) <= V < NBL(N.F.)<<<");
  if (userNbl) {
    con.PrintText("***User Navy Ballistic Limit   =");
    con.PrintNumber(in.USERNBL);
    con.PrintLine("ft/sec (Baseline AP Shot)");
  }
  // The model's own bare-nosed NBL is shown also when an outside one is used.
  con.PrintText("***M79  Navy Ballistic Limit   =");
  con.PrintNumber(whole(res.NBLM79));
  con.PrintLine("ft/sec (Baseline AP Shot)");

  con.PrintText("***     Navy B.L. (Nose-First) =");
  if (res.PENMODE == 0 || res.PENMODE == -1) {
    con.PrintLine(" TRUE NAVY B.L. (Never Base-First)");
  } else {
    con.PrintNumber(res.NF);
    con.PrintLine("ft/sec (adjusted True NBL)");
  }
  PrintEffectLine(con, in, res);
}

}  // namespace nbl
