// The batch program's table: bad rows among good ones, sweeps, the JSON form
// and metric units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cases/case_run.h"
#include "cases/input_columns.h"
#include "cases/output_row.h"
#include "batch_harness.h"

namespace nbl::test {
namespace {

// Each row and, for a row that must fail, a part of its message.
struct RowCase {
  std::string row;
  std::string message;  // empty: the row runs
};

TEST(BadInput, EachBadRowFailsAloneAndTheOthersRun) {
  const std::string header = "D,WT,T,OB,CAPPCT,CAPNUM,SOFTCAP,V\n";
  const std::vector<RowCase> rows = {
      {"3,15,1,30,,,,2000", ""},
      {"3,15,1,85,,,,2000",
       "column OB, value 85: refused; legal: from 0 to 80, judged on the entry"},
      {"3,15,abc,30,,,,2000", "column T, value 'abc': not a number"},
      {"0.0004,15,1,30,,,,2000",
       "column D, value 0.0004 inches: refused; legal: above 0 and at most 1000, judged on the "
       "value "
       "rounded to 3 decimals"},
      // The thickness is judged with the diameter of its row.
      {"0.5,15,3.5,30,,,,2000", "(with D = 0.5 inches: 0.0005 inches to 3 inches)"},
      {"3,0.000004,1,30,,,,2000",
       "column WT, value 4e-06 pounds: refused; legal: above 0 and at most 1000000, not rounding "
       "to 0"},
      {"3,15,1,30,10,,,2000",
       "column CAPNUM: missing, and a cap weight above 0 needs a cap number"},
      {"3,15,1,30,10,1.5,,2000",
       "column CAPNUM, value 1.5: refused; legal: a whole number from 1 to 2"},
      {"3,15,1,30,,,,1500.5",
       "column V, value 1500.5 ft/s: refused; legal: a whole number above 0"},
      {"3,15,1,30,,,X,2000", "column SOFTCAP, value 'X': not a yes/no answer"},
      {"3,15,1,30,,,,2000,7", "9 fields, the header has 8"},
      {"3,15,\"1,30,,,,2000", "broken quote"},
      // A value for a question not asked is not read: no cap, so no cap
      // number (said at the end).
      {"3,15,2,45,,7,,2500", ""},
      {" 3 , 15 , \"1\" , 30 ,,,, 2000 ", ""},
  };
  std::string input = header;
  for (const RowCase& r : rows) input += r.row + "\n";

  const BatchRun run = RunBatchOn(input);
  EXPECT_EQ(run.status, kExitCaseFailed);
  const Table table(run.out);
  ASSERT_EQ(table.Rows(), rows.size());
  std::size_t failed = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].row);
    const std::string rowNumber = std::to_string(i + 2);  // the header is row 1
    EXPECT_EQ(table.At(i, "ROW"), rowNumber);
    if (rows[i].message.empty()) {
      EXPECT_EQ(table.At(i, "STATUS"), "ok");
      EXPECT_FALSE(table.At(i, "TN").empty());
      EXPECT_EQ(table.At(i, "ERROR"), "");
      continue;
    }
    ++failed;
    EXPECT_EQ(table.At(i, "STATUS"), "failed");
    EXPECT_EQ(table.At(i, "TN"), "");
    EXPECT_NE(table.At(i, "ERROR").find(rows[i].message), std::string::npos)
        << table.At(i, "ERROR");
    // The first ten failed cases on standard error too.
    const std::string line = "nbl-batch: row " + rowNumber + ", case " + std::to_string(i + 1) +
                             ": " + table.At(i, "ERROR") + "\n";
    EXPECT_EQ(run.err.find(line) != std::string::npos, failed <= 10) << run.err;
  }
  // One line per failed case shown, the unread cap number, then the count.
  ASSERT_GT(failed, 10u);
  EXPECT_EQ(static_cast<std::size_t>(std::count(run.err.begin(), run.err.end(), '\n')), 10u + 2);
  EXPECT_NE(run.err.find("\nnbl-batch: warning: CAPNUM given in 1 case that does not ask it (no "
                         "AP cap: CAPPCT 0): not used\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("\nnbl-batch: " + std::to_string(failed) + " of " +
                         std::to_string(rows.size()) + " cases failed"),
            std::string::npos)
      << run.err;
  // The two good rows at the same inputs give the same figures.
  EXPECT_EQ(table.At(0, "TN"), table.At(rows.size() - 1, "TN"));
}

// The batch program takes the dialog's ranges: effects multipliers above 0
// and up to 10, any edge drop below 0, down to the largest float. A drop
// that leaves no positive true NBL gives the no-penetration verdict without
// ratios; one whose edge effect does not occur changes nothing.
TEST(Ranges, MultipliersUpToTenAndAnyEdgeDrop) {
  const std::string header =
      "T,OB,WSPCT,WSMULT,CAPPCT,CAPNUM,SHATMULT,INTACTON,INTMULT,EDGEON,EDGEDROP,V\n";
  const std::vector<RowCase> rows = {
      {"1,60,5,10,20,1,2.5,Y,10,Y,-12,2000", ""},
      {"1,60,5,2.5,20,1,10,Y,2.5,Y,-12,2000", ""},
      {"1,60,5,10.0004,20,1,1,Y,1,Y,-12,2000",
       "column WSMULT, value 10.0004: refused; legal: above 0 and at most 10, judged on the entry"},
      {"1,60,5,1,20,1,10.0004,Y,1,Y,-12,2000", "column SHATMULT, value 10.0004: refused"},
      {"1,60,5,1,20,1,1,Y,10.0004,Y,-12,2000", "column INTMULT, value 10.0004: refused"},
      // The edge effect occurs at 60 degrees on this plate, not at 40.
      {"1,60,0,,20,1,1,N,,Y,-150,2000", ""},
      {"1,40,0,,20,1,1,N,,Y,-150,2000", ""},
      {"1,60,0,,20,1,1,N,,Y,-3.4028235e38,2000", ""},
      {"1,40,0,,20,1,1,N,,Y,-12,2000", ""},
      {"1,60,0,,20,1,1,N,,Y,0,2000", "column EDGEDROP, value 0: refused; legal: below 0"},
  };
  std::string input = header;
  for (const RowCase& r : rows) input += r.row + "\n";
  const BatchRun run = RunBatchOn(input);
  const Table table(run.out);
  ASSERT_EQ(table.Rows(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].row);
    if (!rows[i].message.empty()) {
      EXPECT_EQ(table.At(i, "STATUS"), "failed");
      EXPECT_NE(table.At(i, "ERROR").find(rows[i].message), std::string::npos)
          << table.At(i, "ERROR");
      continue;
    }
    EXPECT_EQ(table.At(i, "STATUS"), "ok") << table.At(i, "ERROR");
  }
  EXPECT_EQ(table.Number(0, "WSMULT"), 10);
  EXPECT_EQ(table.Number(0, "INTMULT"), 10);
  EXPECT_EQ(table.Number(1, "SHATMULT"), 10);
  // The edge effect occurring with a drop of 150 percent: no true NBL.
  for (std::size_t i : {5u, 7u}) {
    EXPECT_LE(table.Number(i, "TN"), 0) << i;
    EXPECT_EQ(table.At(i, "VERDICT"), "no-penetration") << i;
    EXPECT_EQ(table.At(i, "VTN"), "") << i;
    EXPECT_EQ(table.At(i, "KEDENS"), "") << i;
  }
  EXPECT_EQ(table.Number(7, "EDGEDROP"), -FLT_MAX);
  EXPECT_EQ(table.Number(7, "EDGEUSED"), -FLT_MAX);
  // Not occurring at 40 degrees: the drop is not used, whatever its size.
  EXPECT_EQ(table.Number(6, "EDGEUSED"), 0);
  EXPECT_EQ(table.At(6, "TN"), table.At(8, "TN"));
  EXPECT_EQ(table.At(6, "VERDICT"), table.At(8, "VERDICT"));
  EXPECT_NE(table.At(6, "VTN"), "");
}

// A table longer than the rows read at a time (and a bad row on each side
// of a window's end) comes out as one: cases numbered on, each row its line,
// the first failures shown and all counted.
TEST(BadInput, ALongTableRunsAsOne) {
  constexpr int kRows = 70000;
  std::string input = "V,OB\n";
  for (int i = 0; i < kRows; ++i) {
    const bool bad = i % 7919 == 3 || i == 65535 || i == 65536;
    input += bad ? "x,1\n" : std::to_string(1000 + i % 2000) + "," + std::to_string(i % 70) + "\n";
  }
  const BatchRun run = RunBatchOn(input, WithSweeps({"T=1:2:1"}));
  EXPECT_EQ(run.status, kExitCaseFailed);
  const Table table(run.out);
  std::size_t failedRows = 0;
  for (int i = 0; i < kRows; ++i) failedRows += i % 7919 == 3 || i == 65535 || i == 65536;
  ASSERT_EQ(table.Rows(), 2 * (kRows - failedRows) + failedRows);
  std::size_t k = 0;
  for (int i = 0; i < kRows; ++i) {
    const bool bad = i % 7919 == 3 || i == 65535 || i == 65536;
    for (int point = 0; point < (bad ? 1 : 2); ++point, ++k) {
      ASSERT_EQ(table.At(k, "CASE"), std::to_string(k + 1));
      ASSERT_EQ(table.At(k, "ROW"), std::to_string(i + 2));
      ASSERT_EQ(table.At(k, "STATUS"), bad ? "failed" : "ok");
      if (!bad) {
        ASSERT_EQ(table.At(k, "V"), std::to_string(1000 + i % 2000));
      }
    }
  }
  EXPECT_NE(run.err.find("row 65537, case "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(std::to_string(failedRows) + " of " + std::to_string(k) + " cases failed"),
            std::string::npos)
      << run.err;
}

TEST(BadInput, AnUnusableHeaderStopsEverything) {
  for (const auto& [input, message] : std::vector<std::pair<std::string, std::string>>{
           {"D,OBL\n3,20\n", "no column named 'OBL' (did you mean OB?)"},
           {"Thickness\n3\n", "no column named 'Thickness' (the input columns: D, WT, T,"},
           {"D,T,d\n3,1,3\n", "column d given twice"},
           {"\"D,T\n3,1\n", "broken quote"},
       }) {
    const BatchRun run = RunBatchOn(input);
    EXPECT_EQ(run.status, kExitUsage) << input;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// A yes/no cell as spreadsheets and data frames write it: 1.0 for a column
// of floats, words in any case.
TEST(YesNoCells, WordsAndFloatsOfEitherAnswer) {
  const std::string header = "CAPPCT,CAPNUM,SOFTCAP,INTACTON,INTMULT\n";
  for (const char* yes : {"1", "1.0", "y", "Y", "yes", "YES", "true", "True", " 1.00 "}) {
    for (const char* no : {"0", "0.0", "n", "N", "no", "No", "false", "FALSE"}) {
      const BatchRun run = RunBatchOn(header + "10,1," + yes + "," + no + ",1.5\n");
      ASSERT_EQ(run.status, kExitOk) << yes << " " << no << ": " << run.err;
      const Table table(run.out);
      EXPECT_EQ(table.At(0, "SOFTCAP"), "1") << yes;
      EXPECT_EQ(table.At(0, "INTACTON"), "0") << no;
      EXPECT_EQ(table.At(0, "INTMULT"), "1") << no;  // not asked without INTACTON
    }
  }
  for (const char* other : {"0.5", "2", "yess", "t", "-1", "on"}) {
    const BatchRun run = RunBatchOn(header + "10,1," + other + ",0,1\n");
    EXPECT_EQ(run.status, kExitCaseFailed) << other;
    EXPECT_NE(
        run.err.find("column SOFTCAP, value '" + std::string(other) + "': not a yes/no answer"),
        std::string::npos)
        << run.err;
  }
}

// A spreadsheet's UTF-8 byte-order mark before the header is not part of
// the first column's name.
TEST(InputText, AByteOrderMarkIsSkipped) {
  const BatchRun run = RunBatchOn(
      "\xEF\xBB\xBF"
      "D,V\n6,2000\n");
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(Table(run.out).At(0, "D"), "6");
  // Only at the very start.
  EXPECT_EQ(RunBatchOn("V\n\xEF\xBB\xBF"
                       "2000\n")
                .status,
            kExitCaseFailed);
}

// An output table read back: a failed row fails again with its message,
// never a case of start-up values; the good rows give the same table.
TEST(ReadBack, AFailedRowFailsAgainWithItsMessage) {
  const std::string input = "OB,V\n30,2000\n90,2000\n45,abc\n";
  const BatchRun first = RunBatchOn(input);
  ASSERT_EQ(first.status, kExitCaseFailed);
  const BatchRun second = RunBatchOn(first.out);
  EXPECT_EQ(second.status, kExitCaseFailed);
  EXPECT_EQ(second.out, first.out);
  const Table table(second.out);
  EXPECT_EQ(table.At(1, "STATUS"), "failed");
  EXPECT_NE(table.At(1, "ERROR").find("column OB, value 90: refused"), std::string::npos);
  EXPECT_NE(table.At(2, "ERROR").find("column V, value 'abc': not a number"), std::string::npos);
  EXPECT_NE(second.err.find("row 3, case 2: column OB, value 90: refused"), std::string::npos)
      << second.err;
  // Marked failed without a message of its own.
  const BatchRun bare = RunBatchOn("STATUS,OB\nfailed,\nok,30\n");
  EXPECT_EQ(bare.status, kExitCaseFailed);
  EXPECT_EQ(Table(bare.out).At(0, "STATUS"), "failed");
  EXPECT_EQ(Table(bare.out).At(1, "STATUS"), "ok");
}

// A sweep that refuses most of its cases names the first few on standard
// error, then counts them all; the table still has every message.
TEST(Messages, AFewRefusedCasesThenTheirCount) {
  const BatchRun run = RunBatchOn("", WithSweeps({"OB=0:1000:1"}));
  EXPECT_EQ(run.status, kExitCaseFailed);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 11);
  EXPECT_NE(run.err.find("row 0, case 82: column OB, value 81: refused"), std::string::npos);
  EXPECT_EQ(run.err.find("case 92:"), std::string::npos);
  EXPECT_NE(run.err.find("nbl-batch: 920 of 1001 cases failed"), std::string::npos) << run.err;
  const Table table(run.out);
  ASSERT_EQ(table.Rows(), 1001u);
  EXPECT_NE(table.At(1000, "ERROR").find("value 1000: refused"), std::string::npos);
}

// Figures in the other units are computed as given, and said once, with the
// count of such cases, on every number of threads.
TEST(Messages, ShellsInTheOtherUnitsWarnedOnceWithTheirCount) {
  const struct {
    std::string input;
    Units units;
    std::vector<std::string> sweeps;
    unsigned jobs;
    const char* warning;  // empty: none
  } cases[] = {
      {"D,WT\n6,105\n16,2700\n", Units::Imperial, {}, 1, ""},
      {"D,WT\n152.4,47.6\n", Units::Metric, {}, 1, ""},
      {"D,WT\n152,59\n",
       Units::Imperial,
       {},
       1,
       "nbl-batch: warning: the shell's weight over its diameter cubed, WT/D^3, is 1.68e-05 "
       "lb/in^3, far from the 0.4 to 0.75 of real shot and shell: are D and WT in mm and kg? They "
       "are read as inches and pounds; the case is computed as given\n"},
      {"D,WT\n6,105\n152,59\n",
       Units::Imperial,
       {"T=1:2:0.1"},
       4,
       "nbl-batch: warning: 11 of 22 cases: the shell's weight over its diameter cubed, WT/D^3, "
       "is 1.68e-05 lb/in^3 in the first of them"},
      {"D,WT\n6,105\n", Units::Metric, {"T=1:2:0.1"}, 4, "nbl-batch: warning: 11 of 11 cases: "},
  };
  for (const auto& c : cases) {
    BatchOptions options = WithSweeps(c.sweeps);
    options.units = c.units;
    options.jobs = c.jobs;
    const BatchRun run = RunBatchOn(c.input, options);
    EXPECT_EQ(run.status, kExitOk) << c.input << run.err;
    if (*c.warning == '\0') {
      EXPECT_EQ(run.err, "") << c.input;
    } else {
      EXPECT_EQ(run.err.rfind(c.warning, 0), 0u) << c.input << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
  }
}

// An entry the case does not ask (a cap with a hood, WSMULT without a
// windscreen) is not used, as at the dialog, and said at the end of the run:
// one line per column with its count of cases, on any number of threads and
// with sampled cases too; the status stays 0.
TEST(Messages, EntriesGivenAndNotAskedAreNamedAtTheEnd) {
  const std::string input = "D,WT,HOODPCT,CAPPCT,CAPNUM,WSMULT\n6,105,5,10,1,3\n6,105,0,10,1,3\n";
  const std::string said =
      "nbl-batch: warning: WSMULT given in 22 cases that do not ask it (no windscreen: WSPCT 0): "
      "not used\n"
      "nbl-batch: warning: CAPPCT given in 11 cases that do not ask it (a hood excludes an AP "
      "cap): not used\n"
      "nbl-batch: warning: CAPNUM given in 11 cases that do not ask it (a hood excludes an AP "
      "cap): not used\n";
  for (const unsigned jobs : {1u, 4u}) {
    BatchOptions options = WithSweeps({"T=1:2:0.1"});
    options.jobs = jobs;
    const BatchRun run = RunBatchOn(input, options);
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.err, said) << jobs;
    const Table table(run.out);
    EXPECT_EQ(table.At(0, "CAPPCT"), "0");  // the case as the order of asking makes it
    EXPECT_EQ(table.At(0, "WSMULT"), "1");
  }
  BatchOptions sampled = WithSweeps({});
  sampled.sampled = true;
  sampled.sampling.samples = 20;
  const BatchRun run = RunBatchOn("D,WT,HOODPCT,CAPPCT\n6,105,5,10\n", sampled);
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.err,
            "nbl-batch: warning: CAPPCT given in 1 case that does not ask it (a hood excludes an "
            "AP cap): not used\n");
}

TEST(Sweeps, EveryRowExpandsIntoTheGridFirstSweepSlowest) {
  const BatchRun run = RunBatchOn("D,V\n3,2000\n6,2500\n", WithSweeps({"T=1:3:1", "OB=0:60:30"}));
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const Table table(run.out);
  ASSERT_EQ(table.Rows(), 18u);
  for (std::size_t i = 0; i < 18; ++i) {
    EXPECT_EQ(table.At(i, "CASE"), std::to_string(i + 1));
    EXPECT_EQ(table.At(i, "ROW"), i < 9 ? "2" : "3");
    EXPECT_EQ(table.At(i, "D"), i < 9 ? "3" : "6");
    EXPECT_EQ(table.At(i, "T"), std::to_string(i % 9 / 3 + 1));
    EXPECT_EQ(table.At(i, "OB"), std::to_string(i % 3 * 30));
  }
}

TEST(Sweeps, DecimalAndDescendingStepsReachTheirEnd) {
  const BatchRun run = RunBatchOn("", WithSweeps({"V=3000:1000:-1000", "OB=0:1:0.1"}));
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const Table table(run.out);
  ASSERT_EQ(table.Rows(), 33u);
  EXPECT_EQ(table.At(0, "V"), "3000");
  EXPECT_EQ(table.At(32, "V"), "1000");
  EXPECT_EQ(table.At(3, "OB"), "0.3");  // 0 + 3 x 0.1, rounded by the prompt
  EXPECT_EQ(table.At(10, "OB"), "1");
  EXPECT_EQ(table.At(11, "OB"), "0");
  // (0.3 - 0.1) / 0.1 is 1.9999999999999998 in doubles: the end still counts.
  const BatchRun thin = RunBatchOn("", WithSweeps({"T=0.1:0.3:0.1"}));
  const Table plates(thin.out);
  ASSERT_EQ(plates.Rows(), 3u);
  EXPECT_EQ(plates.At(2, "T"), "0.3");
}

TEST(Sweeps, ValuesTheDialogRefusesFailTheirCasesOnly) {
  const BatchRun run = RunBatchOn("", WithSweeps({"OB=70:90:10"}));
  EXPECT_EQ(run.status, kExitCaseFailed);
  const Table table(run.out);
  ASSERT_EQ(table.Rows(), 3u);
  EXPECT_EQ(table.At(0, "STATUS"), "ok");
  EXPECT_EQ(table.At(1, "OB"), "79.9999");  // 80 itself becomes 79.9999
  EXPECT_EQ(table.At(2, "STATUS"), "failed");
  EXPECT_NE(run.err.find("row 0, case 3: column OB, value 90: refused"), std::string::npos)
      << run.err;
}

// The cells a row leaves as the case before held them, and their text, are
// that case's own: sweeps that change other entries as used (the kept
// thickness limited by a swept diameter, the cap entries reset by a hood,
// the windscreen multiplier by no windscreen, an obliquity of 80) or the
// results only now and then (the verdict, the coverings' fates, the exit
// figures empty or not, EFFTOTAL) give the rows of their cases run one by
// one, each after a row that fails.
TEST(Sweeps, CellsAsTheCaseBeforeHeldThemAreTheCasesOwn) {
  struct Grid {
    std::string header;
    std::string row;
    std::vector<std::string> sweeps;
  };
  for (const Grid& grid :
       {Grid{"V", "2000", {"D=0.25:1:0.25", "OB=0:80:40"}},
        Grid{"CAPPCT,CAPNUM,EDGEON,V,WSMULT", "20,1,1,2000,2", {"HOODPCT=0:10:5", "WSPCT=0:5:5"}},
        Grid{"D,T", "8,6", {"OB=0:80:20", "V=1000:2000:500"}},
        Grid{"D,WT,T,WSPCT,HOODPCT,CAPPCT,CAPNUM",
             "8,260,3,2,5,10,2",
             {"OB=0:70:35", "V=800:2600:300"}}}) {
    const BatchRun swept =
        RunBatchOn(grid.header + "\n" + grid.row + "\n", WithSweeps(grid.sweeps));
    const Table a(swept.out);
    std::string input = grid.header;
    for (const std::string& sweep : grid.sweeps) input += "," + sweep.substr(0, sweep.find('='));
    input += "\n";
    for (std::size_t k = 0; k < a.Rows(); ++k) {
      input += grid.row;
      for (const std::string& sweep : grid.sweeps) {
        input += "," + a.At(k, sweep.substr(0, sweep.find('=')));
      }
      input += "\nx\n";  // a row that fails: the next case has no case before it
    }
    const Table b(RunBatchOn(input).out);
    ASSERT_EQ(b.Rows(), 2 * a.Rows()) << grid.header;
    for (std::size_t k = 0; k < a.Rows(); ++k) {
      for (std::size_t c = 2; c < a.Names().size(); ++c) {
        const std::string& name = a.Names()[c];
        EXPECT_EQ(a.At(k, name), b.At(2 * k, name)) << grid.header << " case " << k << " " << name;
      }
    }
  }
}

TEST(Sweeps, BadDefinitionsAreRefused) {
  for (const char* definition : {"OB=0:10", "OB:0:10:1", "OBL=0:10:1", "OB=0:10:0", "OB=0:10:-1",
                                 "OB=a:10:1", "SOFTCAP=0:1:0.5", "OB=0:1e12:1e-3"}) {
    std::string error;
    EXPECT_FALSE(ParseSweep(definition, error).has_value()) << definition;
    EXPECT_NE(error.find(definition), std::string::npos) << error;
  }
}

// JSON and CSV carry the same cells: numbers alike, null for every empty
// cell, never nan or inf.
TEST(JsonTable, SameCellsAsTheCsvTable) {
  const std::string input =
      "OB,CAPPCT,CAPNUM,EDGEON,EDGEDROP,USERNBL,T,V\n"
      "60,20,1,Y,-100,,,\n"  // no true NBL
      "60,,,,,1000,,\n"      // outside NBL
      "30,,,,,,1,2000\n"
      "99,,,,,,,\n";  // failed
  BatchOptions json;
  json.format = TableFormat::Json;
  const BatchRun csvRun = RunBatchOn(input);
  const BatchRun jsonRun = RunBatchOn(input, json);
  EXPECT_EQ(jsonRun.status, kExitCaseFailed);
  EXPECT_EQ(jsonRun.err, csvRun.err);
  for (const char* word : {"nan", "inf", "NaN", "Infinity"}) {
    EXPECT_EQ(jsonRun.out.find(word), std::string::npos) << word;
  }
  const Table table(csvRun.out);
  const nlohmann::json rows = nlohmann::json::parse(jsonRun.out);
  ASSERT_EQ(rows.size(), table.Rows());
  for (std::size_t i = 0; i < table.Rows(); ++i) {
    ASSERT_EQ(rows[i].size(), table.Names().size());
    for (const std::string& name : table.Names()) {
      const nlohmann::json& cell = rows[i].at(name);
      const std::string& text = table.At(i, name);
      SCOPED_TRACE(name + " = " + text);
      if (text.empty()) {
        EXPECT_TRUE(cell.is_null());
      } else if (cell.is_number()) {
        EXPECT_EQ(static_cast<float>(cell.get<double>()), table.Number(i, name));
      } else {
        EXPECT_EQ(cell.get<std::string>(), text);
      }
    }
  }
  EXPECT_TRUE(rows[0].at("VTN").is_null());
  EXPECT_TRUE(rows[1].at("NF").is_null());
  EXPECT_TRUE(rows[2].at("ENBL").is_null());
}

// Metric tables: the same case in millimetres, kilograms and m/s gives the
// same run, every length, weight, velocity and energy density converted.
TEST(MetricUnits, TheSameRunInMetricUnits) {
  BatchOptions metric;
  metric.units = Units::Metric;
  const BatchRun imperialRun = RunBatchOn("D,WT,T,OB,V\n3,15,1,30,2000\n");
  const BatchRun metricRun = RunBatchOn("D,WT,T,OB,V\n76.2,6.80388555,25.4,30,609.6\n", metric);
  ASSERT_EQ(metricRun.status, kExitOk) << metricRun.err;
  const Table in(imperialRun.out);
  const Table mm(metricRun.out);
  const struct {
    const char* column;
    double factor;
  } columns[] = {{"D", 25.4},   {"T", 25.4},    {"WT", 0.45359237},       {"PENWT", 0.45359237},
                 {"V", 0.3048}, {"TN", 0.3048}, {"NBLM79", 0.3048},       {"VR", 0.3048},
                 {"TD", 1},     {"EX", 1},      {"KEDENS", 0.0827370898}, {"OB", 1}};
  for (const auto& c : columns) {
    // Shown to the decimals the model holds: within half their last place.
    const std::string& text = mm.At(0, c.column);
    const std::size_t point = text.find('.');
    const int decimals = point == std::string::npos ? 0 : int(text.size() - point - 1);
    const double expected = static_cast<double>(in.Number(0, c.column)) * c.factor;
    EXPECT_NEAR(mm.Number(0, c.column), expected, 0.5 * std::pow(10.0, -decimals) + 1e-6 * expected)
        << c.column;
  }
  EXPECT_EQ(mm.At(0, "VTN"), in.At(0, "VTN"));

  // A velocity is taken to the nearest whole ft/s; a refused entry is named
  // in both units.
  const BatchRun refused = RunBatchOn("D,V\n30000,457.3\n", metric);
  EXPECT_NE(refused.err.find("column D, value 30000 mm = 1181.10236220472 inches: refused"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(Table(RunBatchOn("V\n457.3\n", metric).out).At(0, "V"), "457.2");
}

// A converted entry shows the digits the model holds in its own unit, no
// more: 25 mm is 0.984 inch, shown as 24.99 mm, not 24.9936.
TEST(MetricUnits, EntriesShowTheModelsPrecision) {
  BatchOptions metric;
  metric.units = Units::Metric;
  const BatchRun run =
      RunBatchOn("D,WT,T,USERNBL,V\n25,47.627,30,600,610\n12.7,0.056,5,,850\n", metric);
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const Table table(run.out);
  const struct {
    std::size_t row;
    const char* column;
    const char* text;
  } cells[] = {
      {0, "D", "24.99"},                               // 0.984 inch
      {0, "WT", "47.6272"},                            // 105.000 pounds
      {0, "T", "30"},                                  // 1.181 inches, 29.9974 mm
      {0, "USERNBL", "600.2"},                         // 1969 ft/s
      {0, "V", "609.9"},                               // 2001 ft/s
      {1, "D", "12.7"},        {1, "WT", "0.056001"},  // 0.12346 pound: 5 decimals below a pound
      {1, "T", "5"},                                   // 0.197 inch, 5.0038 mm
  };
  for (const auto& c : cells) EXPECT_EQ(table.At(c.row, c.column), c.text) << c.column;
}

TEST(MetricUnits, AnOutputTableReadsBackToItself) {
  BatchOptions metric;
  metric.units = Units::Metric;
  const std::string input =
      "D,WT,T,OB,WSPCT,WSMULT,CAPPCT,CAPNUM,NOTCHED,TSHAT0,EDGEON,USERNBL,V\n"
      "80,7,30,55,3,1.1,18,2,Y,0.5,Y,,700\n"
      "12.7,0.056,5,20,,,,,,,,,850\n"
      "152.4,47.6,160,62.5,,,,,,,,600,550\n";
  const BatchRun first = RunBatchOn(input, metric);
  ASSERT_EQ(first.status, kExitOk) << first.err;
  const BatchRun second = RunBatchOn(first.out, metric);
  ASSERT_EQ(second.status, kExitOk) << second.err;
  EXPECT_EQ(second.out, first.out);
}

}  // namespace
}  // namespace nbl::test

namespace nbl::test {
namespace {

bool SameBits(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

// Judgements kept from case to case give every case exactly the run of a
// fresh one: the same entries as used, figures and refusals, whatever came
// before (other entries, refused ones, a different diameter for T's rule).
TEST(EntryMemo, EveryCaseAsIfRunAlone) {
  std::vector<CaseInputs> cases;
  for (double d : {3.0, 0.5, 6.0}) {
    for (double t : {0.4, 1.0, 3.5}) {
      for (double ob : {0.0, 47.5, 85.0}) {
        CaseInputs c;
        c.D = d;
        c.T = t;
        c.OB = ob;
        c.V = 2000;
        cases.push_back(c);
        c.CAPPCT = 20;
        c.CAPNUM = ob > 40 ? 1 : 2;
        c.EDGEON = true;
        cases.push_back(c);
        c.HOODPCT = 5;
        c.WT = d * d * d * 0.5;
        cases.push_back(c);
      }
    }
  }
  EntryMemo memo;
  CaseResult kept;
  for (const CaseInputs& c : cases) {
    const CaseResult fresh = RunCase(c);
    RunCase(c, memo, kept);
    ASSERT_EQ(fresh.error.has_value(), kept.error.has_value());
    if (fresh.error) {
      EXPECT_EQ(fresh.error->column, kept.error->column);
      EXPECT_EQ(fresh.error->legal, kept.error->legal);
      continue;
    }
    EXPECT_TRUE(SameBits(&fresh.in, &kept.in, sizeof fresh.in));
    // Every cell of the table, bit for bit.
    std::vector<Cell> a;
    std::vector<Cell> b;
    FillRow({1, 2, &fresh, {}, SolveKind::NotSolved}, Units::Imperial, false, a);
    FillRow({1, 2, &kept, {}, SolveKind::NotSolved}, Units::Imperial, false, b);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].kind, b[i].kind) << i;
      EXPECT_TRUE(SameBits(&a[i].number, &b[i].number, sizeof a[i].number)) << i;
      EXPECT_EQ(a[i].integer, b[i].integer) << i;
      EXPECT_EQ(a[i].text, b[i].text) << i;
    }
  }
}

// FillRow says which cells it wrote as they were (the text of those can be
// the last row's): none the first time or after a failed case; of a case
// again, every cell but CASE and the entries; of another obliquity, not the
// results it changes.
TEST(FillRowKept, TheCellsWrittenAsTheyWere) {
  const CaseResult a = RunCase({.D = 8, .WT = 260, .T = 6, .OB = 10, .V = 2000});
  const CaseResult b = RunCase({.D = 8, .WT = 260, .T = 6, .OB = 20, .V = 2000});
  const std::vector<std::string_view> names = OutputColumnNames(false);
  const auto bit = [&names](std::string_view name) {
    const auto at = std::find(names.begin(), names.end(), name) - names.begin();
    return CellSet{1} << at;
  };
  const CellSet entries = ((CellSet{1} << kInputColumns.size()) - 1) << LeadingCells(false);
  const CellSet row = (CellSet{1} << names.size()) - 1;
  std::vector<Cell> cells;
  const auto fill = [&cells](const CaseResult* r, std::string_view error = {}) {
    return FillRow({7, 1, r, error, SolveKind::NotSolved}, Units::Imperial, false, cells);
  };
  EXPECT_EQ(fill(&a), 0u);
  EXPECT_EQ(fill(&a), row & ~bit("CASE") & ~entries);
  const CellSet kept = fill(&b);
  for (std::string_view changed : {"TN", "VTN", "KEDENSNORM", "EX", "VR"}) {
    EXPECT_EQ(kept & bit(changed), 0u) << changed;
  }
  for (std::string_view same : {"ROW", "STATUS", "TD", "VERDICT", "CAPFATE", "ERROR"}) {
    EXPECT_NE(kept & bit(same), 0u) << same;
  }
  EXPECT_EQ(fill(nullptr, "refused"), 0u);
  EXPECT_EQ(fill(&a) & bit("STATUS"), 0u);
}

}  // namespace
}  // namespace nbl::test
