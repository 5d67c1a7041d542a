#include "report_fixture.h"

#include <gtest/gtest.h>

#include "console/scripted_console.h"
#include "entry/case_entries.h"
#include "outcome/run_figures.h"
#include "report/report.h"

namespace nbl::test {

namespace {

// The records as the dialog leaves them for the case, on the start-up values.
Records Entered(const CaseInputs& c) {
  Records run;
  SetDefaults(run.in, run.res);
  const CaseEntry entered = EnterCase(c, run.in, run.res);
  EXPECT_FALSE(entered.error.has_value());
  return run;
}

// The results of the start-up run, by hand: the report prints what it is
// given.
void StartUpResults(RunResults& r) {
  r.PENWT = 15;
  r.NBLM79 = 1583.2f;
  r.TNRAW = 1583.2f;
  r.TN = 1583;
  r.NFRAW = 1583.2f;
  r.NF = 1583;
  r.PENMODE = 0;
  r.NFTN = 1;
  r.VTN = 0.9476f;
  r.verdict = PenetrationVerdict::NoCompletePenetration;
  r.KEDENS = 27543.2f;
  r.KEDENSNORM = 27543.2f;
  r.ENBLRAW = 1583.2f;
  r.ENBL = 1583;
}

}  // namespace

Records StartUpRun() {
  Records run = Entered({});
  StartUpResults(run.res);
  return run;
}

Records CapRun() {
  Records run = Entered({.CAPPCT = 20, .CAPNUM = 1});
  StartUpResults(run.res);
  // The cap stays on the nose: not decapped, whatever the plate.
  run.res.DECAPPED = 0;
  return run;
}

std::vector<std::string> ReportLines(const Records& run) {
  // The hand-filled results stand for a computed run; its last step, the
  // edge drop used, is taken as the run takes it.
  Records computed = run;
  computed.res.EDGEUSED = EdgeUsed(computed.in, computed.res);
  ScriptedConsole con("");
  PrintReport(con, computed.in, computed.res);
  std::string out = con.Output();
  EXPECT_EQ(out.substr(0, 1), "\f") << "the report starts on a cleared screen";
  EXPECT_EQ(out.back(), '\n');
  std::vector<std::string> lines;
  std::size_t start = 1;
  for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(out.substr(start, end - start));
  }
  return lines;
}

std::string LineStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines) {
    if (line.compare(0, prefix.size(), prefix) == 0) return line;
  }
  return "<none: " + prefix + ">";
}

}  // namespace nbl::test
