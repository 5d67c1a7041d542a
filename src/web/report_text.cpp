#include "web/report_text.h"

#include "console/scripted_console.h"
#include "report/report.h"

namespace nbl::web {

std::string ReportText(const RunInputs& in, const RunResults& res) {
  ScriptedConsole con("");
  RunResults printed = res;  // the printer stores EDGEUSED, as the run already did
  PrintReport(con, in, printed);
  std::string text = con.Output();
  if (!text.empty() && text.front() == '\f') text.erase(0, 1);
  return text;
}

}  // namespace nbl::web
