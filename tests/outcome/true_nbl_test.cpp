// True NBL with its covering factor, the base-first region's boundaries,
// the penetration mode and the verdict at the velocity limit.
#include "outcome/true_nbl.h"

#include <gtest/gtest.h>

#include "common/run_records.h"
#include "model/baseline.h"

namespace nbl {
namespace {

struct FactorCase {
  const char* what;
  float USERNBL, NBLM79, CAPEFF, HOODEFF, WSEFF, EDGEHIT, EDGEDROP;
  double TNRAW;
  float TN;
};

TEST(TrueNbl, CoveringFactorScalesTheBareNosedNbl) {
  const FactorCase cases[] = {
      {"bare nose: halves round up", 0, 1582.5f, 0, 0, 0, 0, -12, 1582.5, 1583},
      {"outside NBL with a 5 % hood", 1000, 1582.5f, 0, 0.05f, 0, 0, -12, 1050, 1050},
      {"edge effect: 12 % down", 0, 1000, 0, 0, 0, 1, -12, 880, 880},
      {"edge drop without the edge effect", 0, 1000, 0, 0, 0, 0, -12, 1000, 1000},
      {"every term", 0, 1000, 0.1f, 0, 0.05f, 1, -12, 1030, 1030},
      {"outside NBL takes the effects too", 2000, 1000, 0.12f, 0, 0, 1, -12, 2000, 2000},
  };
  for (const FactorCase& k : cases) {
    SCOPED_TRACE(k.what);
    RunRecords c;
    c.in.USERNBL = k.USERNBL;
    c.in.EDGEDROP = k.EDGEDROP;
    c.res.NBLM79 = k.NBLM79;
    c.res.CAPEFF = k.CAPEFF;
    c.res.HOODEFF = k.HOODEFF;
    c.res.WSEFF = k.WSEFF;
    c.res.EDGEHIT = k.EDGEHIT;
    ComputeTrueNbl(c.in, c.res);
    EXPECT_NEAR(c.res.TNRAW, k.TNRAW, 1e-3);
    EXPECT_EQ(c.res.TN, k.TN);
    EXPECT_TRUE(c.res.trueNblDefined);
  }
}

TEST(TrueNbl, NoPositiveTrueNblIsUndefined) {
  struct Case {
    const char* what;
    float USERNBL, EDGEDROP;
  };
  const Case cases[] = {
      {"edge drop beyond 100 %", 0, -150},
      {"edge drop of exactly 100 %", 0, -100},
      {"tiny outside NBL rounds to 0", 1, -99},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RunRecords c;
    c.in.USERNBL = k.USERNBL;
    c.in.EDGEDROP = k.EDGEDROP;
    c.res.NBLM79 = 1000;
    c.res.EDGEHIT = 1;
    ComputeTrueNbl(c.in, c.res);
    EXPECT_LE(c.res.TN, 0.0f);
    EXPECT_FALSE(c.res.trueNblDefined);
  }
}

struct RegionCase {
  const char* what;
  float TD, OB;
  bool inside;
  double NFTNRAW;  // NFRAW / TNRAW
};

// Nose-first NBL on the M79 model, no coverings, 3-inch 15-pound shot.
TEST(NoseFirstNbl, BaseFirstRegionBoundaries) {
  const RegionCase cases[] = {
      {"0.15 at 65: 65 is not above 65", 0.15f, 65, false, 1},
      {"0.1 at 66: needs more than 67.5", 0.1f, 66, false, 1},
      {"0.1 at 67.5", 0.1f, 67.5f, false, 1},
      // Where the nose-first ratio and the grid differ: 1.414 against 1.4056.
      {"0.05 at 66: needs more than 67.5", 0.05f, 66, false, 1},
      // g = 0, r = 1.414, OBFAC = 1.414 - 0.028 x 0.04, r2 = r - (r - OBFAC) x 0.2.
      {"0.05 at 67.6", 0.05f, 67.6f, true, 1.413776 / 1.41288},
      // k = 2, g = 0.4: r = 1.232 - 0.098 x 0.4 = 1.1928; OBFAC between
      // 1.1928 at 65 and 1.1912 at 67.5 is 1.19248; r2 = r - 0.00032 x 0.48.
      {"0.12 at 65.5", 0.12f, 65.5f, true, 1.1926464 / 1.19248},
      // k = 2, g = 0, r = 1.232, OBFAC = 1.2: r2 = 1.232 - 0.032 x 0.4.
      {"0.1 at 70", 0.1f, 70, true, (1.232 - 0.032 * 0.4) / 1.2},
      // r = 1.134, OBFAC = 1.109, r2 = 1.134 - 0.025 x 0.6.
      {"0.15 at 70", 0.15f, 70, true, (1.134 - 0.025 * 0.6) / 1.109},
      {"exactly 0.25 is outside", 0.25f, 70, false, 1},
      // r = 1.5169, OBFAC = 1.49576, r2 practically r.
      {"0.001 at 70", 0.001f, 70, true, (1.5169 - 0.02114 * 0.004) / 1.49576},
      {"0.2 at 45", 0.2f, 45, false, 1},
  };
  for (const RegionCase& k : cases) {
    SCOPED_TRACE(k.what);
    RunRecords c;
    c.Plate(k.TD, k.OB);
    ASSERT_EQ(c.res.TDRAW, k.TD);
    ComputeBaselineNbl(c.in, c.tables, c.res);
    ComputeTrueNbl(c.in, c.res);
    ComputeNoseFirstNbl(c.in, c.tables, c.res);
    ClassifyPenetration(c.in, c.res);
    if (k.inside) {
      EXPECT_GT(c.res.NFRAW, c.res.TNRAW);
      EXPECT_NEAR(c.res.NFRAW / c.res.TNRAW, k.NFTNRAW, 2e-6);
    } else {
      EXPECT_EQ(c.res.NFRAW, c.res.TNRAW);
      EXPECT_EQ(c.res.NF, c.res.TN);
      EXPECT_EQ(c.res.PENMODE, k.OB > 45 ? -1 : 0);
    }
  }
}

// In the region (0.1 caliber at 70 degrees): the mode and the verdict by
// the striking velocity against TN and NF.
TEST(Verdict, InsideTheBaseFirstRegion) {
  RunRecords c;
  c.Plate(0.1f, 70);
  ComputeBaselineNbl(c.in, c.tables, c.res);
  ComputeTrueNbl(c.in, c.res);
  ComputeNoseFirstNbl(c.in, c.tables, c.res);
  const float TN = c.res.TN;
  const float NF = c.res.NF;
  ASSERT_EQ(TN, 849.0f);
  ASSERT_EQ(NF, 862.0f);  // 848.687 x (1.232 - 0.032 x 0.4) / 1.2
  struct Case {
    float V;
    int PENMODE;
    PenetrationVerdict verdict;
  };
  const Case cases[] = {
      {TN - 1, 1, PenetrationVerdict::NoCompletePenetration},
      {TN, 1, PenetrationVerdict::BaseFirst},
      {NF - 1, 1, PenetrationVerdict::BaseFirst},
      {NF, -2, PenetrationVerdict::NoseFirst},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.V);
    c.in.V = k.V;
    ClassifyPenetration(c.in, c.res);
    DecideVerdict(c.in, c.res);
    EXPECT_EQ(c.res.PENMODE, k.PENMODE);
    EXPECT_EQ(c.res.verdict, k.verdict);
    EXPECT_EQ(c.res.NFTN, 1.0153f);  // 862 / 849 = 1.015312
  }
}

// Both ratios are formed from the whole numbers and stored before they are
// rounded: stored, 1240 / 501 rounds to 2.4751 and 547 / 519 to 1.054; from
// the extended quotients they would give 2.475 and 1.0539.
TEST(Verdict, RatiosAreRoundedFromTheStoredQuotients) {
  RunRecords c;
  c.Plate(1, 70);
  c.res.TN = 501;
  c.res.NF = 547;
  c.in.V = 1240;
  c.res.PENMODE = -2;
  DecideVerdict(c.in, c.res);
  EXPECT_EQ(c.res.VTN, 2.4751f);
  c.res.TN = 519;
  DecideVerdict(c.in, c.res);
  EXPECT_EQ(c.res.NFTN, 1.054f);
}

TEST(Verdict, OutsideNblIsNeverBaseFirst) {
  RunRecords c;
  c.Plate(0.1f, 70);
  c.in.USERNBL = 1000;
  c.res.NF = 1234;  // not computed with an outside NBL
  ComputeTrueNbl(c.in, c.res);
  ClassifyPenetration(c.in, c.res);
  EXPECT_EQ(c.res.PENMODE, 0);
}

TEST(Verdict, LargestStrikingVelocity) {
  struct Case {
    float TN, V;
    float VTN;
    PenetrationVerdict verdict;
  };
  const Case cases[] = {
      {3501, 3500, 0.9997f, PenetrationVerdict::AboveMaximum},
      {3500, 3500, 1, PenetrationVerdict::NoseFirst},
      {3500, 3499, 0.9997f, PenetrationVerdict::NoCompletePenetration},
      {1000, 1500, 1.5f, PenetrationVerdict::NoseFirst},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.TN);
    RunRecords c;
    c.res.TN = k.TN;
    c.res.NF = k.TN;
    c.in.V = k.V;
    ClassifyPenetration(c.in, c.res);  // OB 0: mode 0
    DecideVerdict(c.in, c.res);
    EXPECT_EQ(c.res.VTN, k.VTN);
    EXPECT_EQ(c.res.NFTN, 1.0f);
    EXPECT_EQ(c.res.verdict, k.verdict);
  }
}

}  // namespace
}  // namespace nbl
