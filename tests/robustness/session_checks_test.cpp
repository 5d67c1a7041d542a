// The checks of the randomized sessions themselves: each invariant flags
// the fault it is there for and lets the program's own texts pass, so that
// a session test that passes means something.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session_harness.h"
#include "shrink.h"

namespace nbl::robust {
namespace {

struct OutputCase {
  const char* name;
  std::string report;  // one run's report, from "BEGIN OUTPUTS:"
  std::string fault;   // the kind expected, or "" for none
};

TEST(SessionChecks, FlagWhatTheReportMustNotShow) {
  const std::string begin = "BEGIN OUTPUTS:\n";
  const OutputCase cases[] = {
      {"80 columns fit", begin + std::string(80, 'x') + "\n", ""},
      {"81 do not", begin + std::string(81, 'x') + "\n", "report line over 80 columns"},
      {"nan", begin + "***TRUE Navy Ballistic Limit   = nan ft/sec\n", "nan or inf printed"},
      {"-inf", begin + "Exit Angle (EX)              =-inf deg\n", "nan or inf printed"},
      {"Infinity", begin + "ENERGY NBL = Infinity ft/sec\n", "nan or inf printed"},
      {"words with inf in them", begin + "INFORMATION, INFINITE, NANO\n", ""},
      {"beyond single precision", begin + "KE = 1E+39 ft-lbs\n", "number beyond single precision"},
      {"the largest single", begin + "KE = 3.402823E+38 ft-lbs\n", ""},
      {"a control byte", begin + "V = 3\x1b[2J\n", "control byte in the report"},
  };
  for (const OutputCase& c : cases) {
    SessionRecord rec;
    rec.runs.push_back({RunInputs{}, c.report});
    CheckSessionOutput("\f" + c.report, rec);
    if (c.fault.empty()) {
      EXPECT_TRUE(rec.faults.empty()) << c.name << ": " << rec.faults.front();
    } else {
      ASSERT_FALSE(rec.faults.empty()) << c.name;
      EXPECT_EQ(FaultKind(rec.faults.front()), c.fault) << c.name;
    }
  }
}

// What the user typed after a prompt is echoed and may say anything.
TEST(SessionChecks, LeaveTheUsersOwnTextAlone) {
  SessionRecord rec;
  CheckSessionOutput("Projectile Diameter (Inches): nan 1e99 inf\n", rec);
  EXPECT_TRUE(rec.faults.empty()) << rec.faults.front();
  CheckSessionOutput("Projectile Diameter Used is inf inches\n", rec);
  EXPECT_FALSE(rec.faults.empty());
}

TEST(SessionChecks, SameInputsMustGiveTheSameReport) {
  RunInputs in;
  RunResults res;
  SetDefaults(in, res);
  SessionRecord rec;
  rec.runs = {{in, "BEGIN OUTPUTS:\nA\n"}, {in, "BEGIN OUTPUTS:\nA\n"}};
  CheckSessionOutput("", rec);
  EXPECT_TRUE(rec.faults.empty());
  rec.runs.push_back({in, "BEGIN OUTPUTS:\nB\n"});
  CheckSessionOutput("", rec);
  ASSERT_FALSE(rec.faults.empty());
  EXPECT_EQ(FaultKind(rec.faults.front()), "same inputs, different report");
}

// Output without end and without reading stops the session.
TEST(SessionChecks, ARunawayIsStopped) {
  GuardedScriptedConsole con("");
  const auto writeForever = [&con] {
    for (;;) con.PrintText(std::string(4096, 'x'));
  };
  EXPECT_THROW(writeForever(), Runaway);
}

TEST(SessionChecks, TheShrinkerKeepsOnlyWhatTheFaultNeeds) {
  const std::vector<std::string> pieces = {"3\n", "abc\n", "\n", "1x5\n", "y", "zz\n"};
  const ScriptCheck check = [](const std::string& script) -> std::optional<std::string> {
    if (script.find('x') != std::string::npos) return "has x: " + script;
    return std::nullopt;
  };
  const Shrunk shrunk = Shrink(pieces, "has x", check);
  EXPECT_EQ(shrunk.script, "x");
  EXPECT_EQ(shrunk.fault, "has x: x");
}

}  // namespace
}  // namespace nbl::robust
