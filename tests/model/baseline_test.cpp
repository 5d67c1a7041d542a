// Baseline NBL: the worked examples of the bare-nosed M79 model, the band
// search at its limits, the thick-plate column of the grid, the elongation
// effect's thresholds and the T/D lookup kept from an earlier run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "entry/case_entries.h"
#include "numeric/numeric.h"
#include "records/run_results.h"
#include "records/run_inputs.h"
#include "model/baseline.h"
#include "model/size_and_obliquity.h"
#include "model/model_tables.h"

namespace nbl {
namespace {

struct Entry {
  float D, WT, T, QUAL, PE, OB;
};

class BaselineTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadModelTables(tables); }

  // Sets the record as the entry dialog leaves it after these entries, typed
  // at their prompts (ENTER at the others): D, T, QUAL, PE and OB rounded to
  // 3 decimals, WT to 3 (5 under a pound), an obliquity of 80 stored as
  // 79.9999, the size and obliquity quantities derived at their points.
  // Without roundT the thickness is then stored as given, which no entry
  // gives, and T/D derived again.
  void Enter(const Entry& e, bool roundT = true) {
    const CaseEntry entered = EnterCase(
        {.D = e.D, .WT = e.WT, .T = e.T, .QUAL = e.QUAL, .PE = e.PE, .OB = e.OB}, in, res);
    ASSERT_FALSE(entered.error.has_value());
    if (!roundT) {
      in.T = e.T;
      DeriveObliquityQuantities(in, res);
    }
  }
  float Run(const Entry& e, bool roundT = true) {
    Enter(e, roundT);
    ComputeBaselineNbl(in, tables, res);
    return res.NBLM79;
  }

  ModelTables tables;
  RunInputs in;
  RunResults res;
};

struct WorkedExample {
  const char* what;
  Entry entry;
  bool roundT;
  int BAND;
  float OBFAC;
  double NBLM79;
};

TEST_F(BaselineTest, WorkedExamplesToThreeDecimals) {
  const WorkedExample examples[] = {
      {"start-up defaults, TDRAW 1 in band 7", {3, 15, 3, 1, 25, 0}, true, 7, 1.0f, 1583.058},
      {"curve entry 12 exactly", {3, 15, 3, 1, 25, 30}, true, 7, 0.925f, 1690.861},
      {"curve just below 45", {3, 15, 3, 1, 25, 44.999f}, true, 7, 0.8849976f, 1981.282},
      {"grid row 0, column 18", {3, 15, 3, 1, 25, 45}, true, 7, 0.885f, 1981.322},
      {"80 stored as 79.9999", {3, 15, 3, 1, 25, 80}, true, 7, 1.0600033f, 9663.392},
      {"band 5, grid row 10 at column 4", {3, 15, 0.6f, 1, 25, 70}, true, 5, 1.075f, 1490.626},
      // T/D = 0.0625 exactly, the top of the hump (an entry of 0.1875 would
      // be rounded to 0.188 by the dialog).
      {"band 3 at the top of its correction", {3, 15, 0.1875f, 1, 25, 0}, false, 3, 1.0f, 164.321},
      {"band by TDRAW, power of QUAL x TDRAW", {3, 15, 3, 1.2f, 25, 0}, true, 7, 1.0f, 1772.386},
      {"TDRAW at the limit 0.1 stays in band 4", {1, 1, 0.1f, 1, 25, 0}, true, 4, 1.0f, 184.213},
      {"elongation factor at 12 inches", {12, 500, 6, 1, 20, 0}, true, 7, 1.0f, 1314.276},
      {"DPE limited to 18 inches", {20, 2000, 10, 1, 15, 0}, true, 7, 1.0f, 1060.488},
  };
  for (const auto& ex : examples) {
    SCOPED_TRACE(ex.what);
    EXPECT_NEAR(Run(ex.entry, ex.roundT), ex.NBLM79, 0.0005);
    EXPECT_EQ(res.BAND, ex.BAND);
    EXPECT_NEAR(res.OBFAC, ex.OBFAC, 1e-7);
  }
}

// The intermediate values the worked examples name.
TEST_F(BaselineTest, WorkedExampleIntermediates) {
  Run({3, 15, 3, 1, 25, 0});
  EXPECT_FLOAT_EQ(res.WD3, 0.5555556f);
  EXPECT_EQ(res.SIZEFAC, 1.0f);
  Run({3, 15, 3, 1, 25, 30});
  EXPECT_FLOAT_EQ(res.COSOB, 0.8660254f);
  EXPECT_EQ(res.OB25STEP, 12.0f);
  EXPECT_EQ(res.OB25FRAC, 0.0f);
  Run({3, 15, 3, 1, 25, 45});
  EXPECT_EQ(res.TD05STEP, 17.0f);
  EXPECT_EQ(res.TD05FRAC, 1.0f);
  Run({3, 15, 3, 1, 25, 80});
  EXPECT_EQ(in.OB, 79.9999f);
  EXPECT_EQ(res.OB25STEP, 13.0f);
  EXPECT_FLOAT_EQ(res.COSOB, 0.1736499f);
  Run({3, 15, 0.6f, 1, 25, 70});
  EXPECT_EQ(res.OB25STEP, 10.0f);
  EXPECT_EQ(res.TD05STEP, 4.0f);
  EXPECT_EQ(res.TD05FRAC, 0.0f);
  Run({3, 15, 0.1875f, 1, 25, 0}, false);
  EXPECT_FLOAT_EQ(res.BANDCORR, 0.99f);
  Run({1, 1, 0.1f, 1, 25, 0});
  EXPECT_FLOAT_EQ(res.SIZEFAC, 1.021736f);
  Run({12, 500, 6, 1, 20, 0});
  EXPECT_FLOAT_EQ(res.SIZEFAC, 0.9718787f);
  EXPECT_EQ(res.DPE, 12.0f);
  Run({20, 2000, 10, 1, 15, 0});
  EXPECT_EQ(res.DPE, 18.0f);
}

// The band correction's sine argument is formed from T and D, not from the
// stored TDRAW: here the two differ enough to change the whole NBL.
TEST_F(BaselineTest, BandCorrectionFromTAndD) {
  Run({4.224f, 15, 1.221f, 1, 25, 0});
  EXPECT_EQ(res.BAND, 6);
  EXPECT_EQ(whole(res.NBLM79), 1113.0f);
}

// A ratio equal to a band limit belongs to the band that ends there; the
// next float above it belongs to the next band.
TEST_F(BaselineTest, BandLimitBelongsToTheBandEndingThere) {
  in.D = 1.0f;
  for (int n = 1; n <= 11; ++n) {
    SCOPED_TRACE(n);
    res.TDRAW = in.T = tables.BandLimit[n];
    FindThicknessBand(in, tables, res);
    EXPECT_EQ(res.BAND, n);
    if (n < 11) {
      res.TDRAW = in.T = std::nextafter(tables.BandLimit[n], 1.0e9f);
      FindThicknessBand(in, tables, res);
      EXPECT_EQ(res.BAND, n + 1);
    }
  }
}

// From 0.9 caliber up the grid's last column serves every plate thickness.
TEST_F(BaselineTest, ThickPlatesUseTheLastGridColumn) {
  for (float T : {0.9f, 1.7f, 5.9f}) {
    SCOPED_TRACE(T);
    Run({1, 1, T, 1, 25, 60});
    EXPECT_EQ(res.TD05STEP, 17.0f);
    EXPECT_EQ(res.TD05FRAC, 1.0f);
    EXPECT_EQ(res.OBFAC, tables.HighObliquityGrid[6][18]);
  }
  Run({1, 1, 0.899f, 1, 25, 60});
  EXPECT_EQ(res.TD05STEP, 17.0f);
  EXPECT_LT(res.TD05FRAC, 1.0f);
}

// Below 45 degrees the T/D step and fraction are not recomputed: they keep
// the values of the last run at 45 degrees or more (0 before any such run).
TEST_F(BaselineTest, ThicknessLookupKeptBelow45Degrees) {
  Run({3, 15, 3, 1, 25, 30});
  EXPECT_EQ(res.TD05STEP, 0.0f);
  EXPECT_EQ(res.TD05FRAC, 0.0f);

  Run({3, 15, 0.39f, 1, 25, 60});  // T/D 0.13: step 2, fraction 0.6
  const float step = res.TD05STEP;
  const float frac = res.TD05FRAC;
  EXPECT_EQ(step, 2.0f);
  EXPECT_NEAR(frac, 0.6f, 1e-5);

  Run({3, 15, 3, 1, 25, 44.999f});
  EXPECT_EQ(res.TD05STEP, step);
  EXPECT_EQ(res.TD05FRAC, frac);

  Run({3, 15, 3, 1, 25, 45});
  EXPECT_EQ(res.TD05STEP, 17.0f);
  EXPECT_EQ(res.TD05FRAC, 1.0f);
}

// The elongation effect needs both a diameter over 8 inches and PE below 25.
TEST_F(BaselineTest, ElongationEffectThresholds) {
  const float at8PE15 = Run({8, 300, 4, 1, 15, 0});
  EXPECT_EQ(at8PE15, Run({8, 300, 4, 1, 25, 0}));
  const float at12PE25 = Run({12, 500, 6, 1, 25, 0});
  EXPECT_LT(Run({12, 500, 6, 1, 24.999f, 0}), at12PE25);
  EXPECT_LT(Run({8.001f, 300, 4, 1, 15, 0}), Run({8.001f, 300, 4, 1, 25, 0}));
}

// One memo carried through cases that keep or change each thing the band
// and the power law read: every stored value the same, bit for bit, as the
// baseline computed afresh.
TEST_F(BaselineTest, MemoGivesTheValuesComputedAfresh) {
  const Entry cases[] = {
      {3, 15, 0.5f, 1, 25, 0},         {3, 15, 0.5f, 1, 25, 30},      // OB changed: kept
      {3, 15, 0.5f, 1, 25, 60},        {3, 15, 0.51f, 1, 25, 60},     // T
      {3, 15, 0.51f, 0.9f, 25, 60},    {3, 16, 0.51f, 0.9f, 25, 60},  // QUAL, WT
      {3.1f, 16, 0.51f, 0.9f, 25, 60}, {12, 500, 6, 1, 20, 10},       // D; PE over 8 in
      {12, 500, 6, 1, 24, 10},         {12, 500, 6, 1, 24, 10},       // PE: kept; the same
      {3, 15, 3, 1, 25, 45},           {3, 15, 0.39f, 1, 25, 44.9f},
  };
  BaselineMemo memo;
  const auto bits = [](float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  for (const Entry& e : cases) {
    SCOPED_TRACE(testing::Message() << "D " << e.D << " WT " << e.WT << " T " << e.T << " QUAL "
                                    << e.QUAL << " PE " << e.PE << " OB " << e.OB);
    Enter(e);
    RunResults fresh = res;
    ComputeBaselineNbl(in, tables, fresh);
    ComputeBaselineNbl(in, tables, res, memo);
    EXPECT_EQ(res.BAND, fresh.BAND);
    for (float RunResults::*f : {&RunResults::NBLM79, &RunResults::BANDCOEF, &RunResults::BANDEXP,
                                 &RunResults::BANDCORR, &RunResults::OBFAC, &RunResults::OBTERM,
                                 &RunResults::DPE, &RunResults::TD05STEP, &RunResults::TD05FRAC}) {
      EXPECT_EQ(bits(res.*f), bits(fresh.*f));
    }
  }
}

}  // namespace
}  // namespace nbl
