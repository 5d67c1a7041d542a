// Energy density, energy NBL factor, exit angle and remaining velocity on
// the records: the worked examples, the normal-impact limit, the NBL used
// equal to V, and the penetrator lighter than the projectile.
#include "outcome/exit_results.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/run_records.h"

namespace nbl {
namespace {

TEST(KeDensity, WorkedExample) {
  RunRecords c;
  c.Plate(1, 60);  // D 3, T 3, WT 15
  c.res.TNRAW = 1000;
  ComputeKeDensity(c.in, c.res);
  // The energy constant is the float nearest to 1/64.372; the decimal
  // 0.015534704 typed as a literal is its neighbour and misses this.
  EXPECT_EQ(c.res.KEDENS, 10988.556f);
  EXPECT_EQ(whole(c.res.KEDENS), 10989.0f);
  EXPECT_EQ(whole(c.res.KEDENSNORM), 2747.0f);
}

TEST(EnergyNbl, FactorFallsWithObliquity) {
  // k = sqrt(2c - 1) / c with c = (OB / 45) / sin(2 OB), worked by hand;
  // ENBL and ENBLTN from 1000 k.
  struct Case {
    float OB;
    double k;
    float ENBL, ENBLTN;
  };
  const Case cases[] = {{50, 0.99352, 994, 0.994f},
                        {60, 0.93657, 937, 0.937f},
                        {70, 0.80975, 810, 0.81f},
                        {79.9999f, 0.58971, 590, 0.59f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.OB);
    RunRecords c;
    c.Plate(1, k.OB);
    c.res.TNRAW = 1000;
    c.res.TN = 1000;
    c.res.PENMODE = -1;
    ComputeEnergyNbl(c.in, c.res);
    EXPECT_NEAR(c.res.ENBLRAW, 1000 * k.k, 0.01);
    EXPECT_EQ(c.res.ENBL, k.ENBL);
    EXPECT_EQ(c.res.ENBLTN, k.ENBLTN);
  }
}

// Unlike V/TN and NF/TN, the energy ratio is rounded from the extended
// quotient, which is not stored: at 69.9 degrees the energy NBL is 649, and
// 649 / 800 = 0.81125 exactly gives 0.8113; the stored quotient 0.81124997
// would give 0.8112.
TEST(EnergyNbl, RatioRoundedFromTheUnstoredQuotient) {
  RunRecords c;
  c.Plate(1, 69.9f);
  c.res.TNRAW = 800;
  c.res.TN = 800;
  c.res.PENMODE = -2;
  ComputeEnergyNbl(c.in, c.res);
  EXPECT_EQ(c.res.ENBL, 649.0f);
  EXPECT_EQ(c.res.ENBLTN, 0.8113f);
}

TEST(EnergyNbl, OnlyForTheM79ModelNoseFirstAbove45) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    RunRecords c;
    c.Plate(1, 70);
    c.res.TNRAW = 999.7f;
    c.res.TN = 1000;
    c.res.PENMODE = mode;
    ComputeEnergyNbl(c.in, c.res);
    EXPECT_EQ(c.res.ENBLRAW, 999.7f);
    EXPECT_EQ(c.res.ENBL, 1000.0f);
  }
}

struct ExitCase {
  const char* what;
  float OB, V, ENBLRAW;
  float DEF, EX;
};

TEST(ExitAngle, WorkedExamples) {
  const ExitCase cases[] = {
      {"70 at x = 2", 70, 2000, 1000, 2.5f, 67.5f},
      {"30 at x = 2", 30, 2000, 1000, 3.3f, 26.7f},
      {"60 at x = 1.5", 60, 1500, 1000, 6.4f, 53.6f},
      {"30 at the NBL used: leaves along the normal", 30, 1000, 1000, 30, 0},
      {"60 at the NBL used: 90 - OB", 60, 1000, 1000, 30, 30},
      {"below the NBL used counts as x = 1", 60, 1000, 1000.3f, 30, 30},
      {"0: normal impact", 0, 2000, 1000, 0, 0},
      {"0.005: still normal impact", 0.005f, 2000, 1000, 0, 0},
      // x = 1.5148087: x^2 - 1 stored (1.2946453) before its square root
      // gives a deflection of 1.749987 degrees, left unstored 1.750015.
      {"x^2 - 1 stored before its square root", 7.1f, 3012, 1988.37f, 1.7f, 5.4f},
  };
  for (const ExitCase& k : cases) {
    SCOPED_TRACE(k.what);
    RunRecords c;
    c.Plate(1, k.OB);
    c.in.V = k.V;
    c.res.ENBLRAW = k.ENBLRAW;
    ComputeExitAngle(c.in, c.res);
    EXPECT_EQ(c.res.DEF, k.DEF);
    EXPECT_EQ(c.res.EX, k.EX);
  }
}

TEST(ExitAngle, NormalImpactLimit) {
  RunRecords c;
  c.Plate(1, 0.005f);
  c.in.V = 2000;
  c.res.ENBLRAW = 1000;
  ComputeExitAngle(c.in, c.res);
  EXPECT_EQ(c.res.EXRAW, 0.0f);
  EXPECT_EQ(c.res.DEFRAW, 0.005f);
  EXPECT_NEAR(c.res.DEFRAD, 0.005 / 57.29578, 1e-10);

  // 0.01 takes the formula: at x = 2 the deflection is only part of OB.
  c.Plate(1, 0.01f);
  ComputeExitAngle(c.in, c.res);
  EXPECT_GT(c.res.EXRAW, 0.005f);
  EXPECT_LT(c.res.DEFRAW, 0.005f);
}

TEST(ExitAngle, SquareRootArgumentNeverNegative) {
  // At 45 degrees and x = 1, 1 - 4q^2 is 0 in exact arithmetic.
  RunRecords c;
  c.Plate(1, 45);
  c.in.V = 1000;
  c.res.ENBLRAW = 1000;
  ComputeExitAngle(c.in, c.res);
  EXPECT_EQ(c.res.DEF, 45.0f);
  EXPECT_EQ(c.res.EX, 0.0f);
  // A q above 0.5 (cosine rounded high) would make it negative: taken as 0.
  c.res.COSOB = Store(c.res.COSOB * 1.001L);
  ComputeExitAngle(c.in, c.res);
  EXPECT_TRUE(std::isfinite(c.res.DEFRAW));
  EXPECT_NEAR(c.res.DEF, 45.0f, 0.1f);
}

struct VelocityCase {
  const char* what;
  float OB, V, TNRAW, PENWT;
  float VR;
};

// The outcome figures of one record with PENMODE 0: exit angle and
// remaining velocity from TNRAW.
TEST(RemainingVelocity, FromTheNblUsed) {
  const VelocityCase cases[] = {
      {"normal impact", 0, 1500, 1200, 15, 900},
      {"lighter penetrator: x sqrt(PENWT / WT)", 0, 1500, 1200, 11.25f, 779},
      {"V = TN with TNRAW just below V", 0, 1000, 999.7f, 15, 24},
      {"V = TN with TNRAW just above V: nothing left", 0, 1000, 1000.3f, 15, 0},
      {"V = TN just above TNRAW, oblique", 30, 1000, 999.7f, 15, 21},
      // sqrt(1500^2 - 1100^2) = 1019.804: rounded, not cut.
      {"a fraction of one half or more rounds up", 0, 1500, 1100, 15, 1020},
  };
  for (const VelocityCase& k : cases) {
    SCOPED_TRACE(k.what);
    RunRecords c;
    c.Plate(1, k.OB);
    c.in.V = k.V;
    c.res.TNRAW = k.TNRAW;
    c.res.TN = whole(k.TNRAW);
    c.res.PENWT = k.PENWT;
    c.res.PENMODE = 0;
    ComputeOutcomeFigures(c.in, c.res);
    EXPECT_EQ(c.res.VR, k.VR);
    EXPECT_LE(c.res.ENBLRAW, k.V);
  }
}

TEST(RemainingVelocity, SlightlyAboveTheNblTurnsTheShotLess) {
  RunRecords c;
  c.Plate(1, 30);
  c.in.V = 1000;
  c.res.TNRAW = 999.7f;
  c.res.TN = 1000;
  c.res.PENWT = 15;
  ComputeOutcomeFigures(c.in, c.res);
  EXPECT_LT(c.res.DEFRAW, 30.0f);
  EXPECT_GT(c.res.DEFRAW, 25.0f);
  EXPECT_GT(c.res.VRRAW, 0.0f);
}

}  // namespace
}  // namespace nbl
