// Solving for the thickness: the plate found really is the boundary of
// complete penetration on the 0.001-inch grid, or the end of the legal range.
#include "cases/solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cases/case_run.h"
#include "batch/batch_harness.h"

namespace nbl::test {
namespace {

struct SolveCase {
  const char* name;
  CaseInputs inputs;
  SolveKind expected;
};

CaseInputs Case(double OB, double V) {
  CaseInputs c;
  c.OB = OB;
  c.V = V;
  return c;
}

std::vector<SolveCase> Cases() {
  std::vector<SolveCase> cases = {
      {"start-up case", {}, SolveKind::Boundary},
      {"nose-first at 60 degrees", Case(60, 3000), SolveKind::Boundary},
      {"base-first region at 70 degrees", Case(70, 900), SolveKind::Boundary},
      {"weak plate at 3500 ft/s", Case(0, 3500), SolveKind::Thickest},
      {"too slow for any plate", Case(0, 5), SolveKind::None},
  };
  cases[3].inputs.QUAL = 0.2;
  // A hard cap with the edge effect: the NBL drops by the edge effect from
  // its minimum thickness on, a stretch where thicker plates are easier.
  SolveCase edge{"cap edge effect at 60 degrees", Case(60, 2000), SolveKind::Boundary};
  edge.inputs.CAPPCT = 20;
  edge.inputs.CAPNUM = 1;
  edge.inputs.EDGEON = true;
  edge.inputs.EDGEDROP = -40;
  cases.push_back(edge);
  // An outside NBL does not change with the plate.
  SolveCase outside{"outside NBL above V", Case(30, 1500), SolveKind::None};
  outside.inputs.USERNBL = 2000;
  cases.push_back(outside);
  outside.name = "outside NBL below V";
  outside.inputs.V = 2500;
  outside.expected = SolveKind::Thickest;
  cases.push_back(outside);
  return cases;
}

// The case at grid thickness k (inches x 1000).
CaseResult AtGrid(CaseInputs c, long long k) {
  c.T = static_cast<double>(k) * 0.001;
  return RunCase(c);
}

TEST(SolveThickness, TheBoundaryOfCompletePenetration) {
  for (const SolveCase& s : Cases()) {
    SCOPED_TRACE(s.name);
    const SolvedCase solved = SolveThickness(s.inputs);
    ASSERT_FALSE(solved.result.error.has_value());
    EXPECT_EQ(solved.kind, s.expected);
    const CaseResult& r = solved.result;
    const float V = r.in.V;
    const long long k = std::llround(static_cast<double>(r.in.T) * 1000.0);
    switch (solved.kind) {
      case SolveKind::Boundary: {
        EXPECT_TRUE(Penetrates(r));
        EXPECT_LE(r.res.TN, V);
        const CaseResult thicker = AtGrid(s.inputs, k + 1);
        ASSERT_FALSE(thicker.error.has_value());
        EXPECT_FALSE(Penetrates(thicker));
        EXPECT_GT(thicker.res.TN, V);
        break;
      }
      case SolveKind::Thickest:
        // Penetrated, and no thicker plate is legal: the plate of 6 calibers.
        EXPECT_TRUE(Penetrates(r));
        EXPECT_EQ(r.res.TD, 6.0f);
        break;
      case SolveKind::None:
        // Not penetrated, and no thinner plate is legal.
        EXPECT_FALSE(Penetrates(r));
        EXPECT_GT(r.res.TN, V);
        EXPECT_TRUE(AtGrid(s.inputs, k - 1).error.has_value());
        break;
      case SolveKind::NotSolved:
        ADD_FAILURE();
        break;
    }
  }
}

// Where thicker plates are easier, bisection finds a boundary and the scan
// the thickest penetrated plate: a 20-percent cap #1 at 60 degrees whose edge
// effect lowers the NBL by 40 percent from its minimum thickness on, struck
// at 800 ft/s, is stopped from 0.462 inch on and penetrated again at 0.808.
TEST(SolveThickness, TheScanFindsTheThickestPenetratedPlate) {
  CaseInputs c = Case(60, 800);
  c.CAPPCT = 20;
  c.CAPNUM = 1;
  c.EDGEON = true;
  c.EDGEDROP = -40;
  const SolvedCase bisected = SolveThickness(c);
  EXPECT_EQ(bisected.kind, SolveKind::Boundary);
  EXPECT_EQ(bisected.result.in.T, 0.461f);
  const SolvedCase scanned = SolveThickness(c, true);
  ASSERT_EQ(scanned.kind, SolveKind::Boundary);
  EXPECT_EQ(scanned.result.in.T, 0.808f);
  EXPECT_TRUE(Penetrates(scanned.result));
  // No thicker plate of the grid is penetrated, up to the 6-caliber limit.
  for (long long k = 809; k <= 18000; ++k) {
    const CaseResult r = AtGrid(c, k);
    ASSERT_FALSE(r.error.has_value()) << k;
    ASSERT_FALSE(Penetrates(r)) << k;
  }
  // Where the model is monotone, the scan and bisection agree.
  for (const SolveCase& s : Cases()) {
    SCOPED_TRACE(s.name);
    if (s.expected != SolveKind::Boundary || s.inputs.EDGEON) continue;
    EXPECT_EQ(SolveThickness(s.inputs, true).result.in.T, SolveThickness(s.inputs).result.in.T);
  }
}

TEST(SolveThickness, ThroughTheTable) {
  BatchOptions options;
  options.solveThickness = true;
  // The row's own thickness is not read, nor judged.
  const BatchRun run = RunBatchOn("T,OB,V\n99,60,3000\nabc,0,5\n,85,1500\n", options);
  EXPECT_EQ(run.status, kExitCaseFailed);
  const Table table(run.out);
  ASSERT_EQ(table.Rows(), 3u);
  EXPECT_EQ(table.At(0, "SOLVE"), "boundary");
  EXPECT_EQ(table.At(0, "VERDICT"), "nose-first");
  const CaseResult solved = SolveThickness(Case(60, 3000)).result;
  EXPECT_EQ(table.Number(0, "T"), solved.in.T);
  EXPECT_EQ(table.Number(0, "TN"), solved.res.TN);
  EXPECT_EQ(table.At(1, "SOLVE"), "none");
  EXPECT_EQ(table.At(2, "STATUS"), "failed");
  EXPECT_EQ(table.At(2, "SOLVE"), "");
}

}  // namespace
}  // namespace nbl::test
