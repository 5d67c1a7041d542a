// The report as a whole: the start-up run line by line, the composed sample
// lines, unit words, the rounding of figures and the one field it writes.
#include <gtest/gtest.h>

#include <cstring>

#include "outcome/run_figures.h"
#include "report_fixture.h"

namespace nbl::test {
namespace {

TEST(Report, StartUpRunLineByLine) {
  Records run = StartUpRun();
  const std::vector<std::string> expected = {
      "BEGIN OUTPUTS:",
      "Actual Plate Thickness = 3 inches --- 1 caliber",
      "% Elongation = 25 -- Plate Quality (T(STS)/T(Plate w/Same NBL))= 1 ",
      "Projectile Diameter = 3 inches",
      "Projectile Full Weight = 15 lb -- Penetrator Weight > NBL = 15 lb",
      "",
      "****>>>> No AP Cap, Hood, or Windscreen",
      "",
      "Striking Velocity (V) = 1500 ft/sec -- Obliquity Angle (OB) = 0 deg",
      "",
      "***TRUE Navy Ballistic Limit   = 1583 ft/sec (M79 + All effects)",
      ">>>BASE-FIRST IF NBL(True) <= V < NBL(N.F.)<<<",
      "***M79  Navy Ballistic Limit   = 1583 ft/sec (Baseline AP Shot)",
      "***     Navy B.L. (Nose-First) = TRUE NAVY B.L. (Never Base-First)",
      "Using Bare-Nose NBL for all computations",
      "",
      "STRIKING VELOCITY/TRUE NBL (V/TN) Ratio = 0.9476 ",
      "Base-First penetration not possible:  NBL(N.F.)/TRUE NBL (NF/TN) Ratio = 1",
      ">>** COMPLETE PENETRATION DID NOT OCCUR:  V/TN < 1",
      "",
      "True NBL Penetration Energy/Hole Volume (KE Density) & KE Density Component for",
      "a Normal (Minimum) Hole Size=Cylinder of projectile diameter & plate thickness:",
      "True NBL Energy/Unit Hole Volume = 27543 ft-lbs/in^3 (Total Energy)",
      "DITTO X [COS(OB)]^2              = 27543 ft-lbs/in^3 (Normal Component)",
      "**OB<=45 penetration, VR=[COS(DEF)]xSQRT[(PENWT/WT)x(V^2-(TRUE NBL)^2)]",
      ">>** NO COMPLETE PENETRATION -- EX & VR are UNDEFINED.",
      "",
  };
  EXPECT_EQ(ReportLines(run), expected);
}

TEST(Report, SampleLines) {
  Records plate = StartUpRun();
  plate.in.T = 4;
  EXPECT_EQ(ReportLines(plate)[1], "Actual Plate Thickness = 4 inches --- 1.333 calibers");

  Records oblique = StartUpRun();
  oblique.in.OB = 30;
  EXPECT_EQ(LineStartingWith(ReportLines(oblique), "Striking"),
            "Striking Velocity (V) = 1500 ft/sec -- Obliquity Angle (OB) = 30 deg");

  Records tn = StartUpRun();
  tn.res.TN = 1234;
  EXPECT_EQ(LineStartingWith(ReportLines(tn), "***TRUE"),
            "***TRUE Navy Ballistic Limit   = 1234 ft/sec (M79 + All effects)");

  Records windscreenHood = StartUpRun();
  windscreenHood.in.WSPCT = 5;
  windscreenHood.in.HOODPCT = 5;
  windscreenHood.res.WSEFF = 0.0523f;
  windscreenHood.res.HOODEFF = 0.125f;
  EXPECT_EQ(LineStartingWith(ReportLines(windscreenHood), "% NBL Change"),
            "% NBL Change: Windscrn= 5.23 --Hood= 12.5 >TOTAL= 17.73 ");

  Records capEdge = CapRun();
  capEdge.in.OB = 55;
  capEdge.in.EDGEON = 1;
  capEdge.res.EDGEHIT = 1;
  capEdge.res.EDGEMINT = 0.35f;
  capEdge.res.CAPEFF = 0.1035f;
  EXPECT_EQ(LineStartingWith(ReportLines(capEdge), "% NBL Change"),
            "% NBL Change: AP Cap= 10.35 --Edge= -12 >TOTAL= -1.65 ");
}

// The singular goes with every shown value up to 1, the plural above.
TEST(Report, UnitWordsFollowTheShownValue) {
  Records one = StartUpRun();
  one.in.T = 1;
  one.in.D = 1;
  std::vector<std::string> lines = ReportLines(one);
  EXPECT_EQ(lines[1], "Actual Plate Thickness = 1 inch --- 1 caliber");
  EXPECT_EQ(lines[3], "Projectile Diameter = 1 inch");

  Records above = StartUpRun();
  above.in.T = 1.001f;
  above.in.D = 1.001f;
  lines = ReportLines(above);
  EXPECT_EQ(lines[1], "Actual Plate Thickness = 1.001 inches --- 1 caliber");
  EXPECT_EQ(lines[3], "Projectile Diameter = 1.001 inches");

  Records thin = StartUpRun();
  thin.in.T = 1.001f;
  thin.in.D = 1;
  EXPECT_EQ(ReportLines(thin)[1], "Actual Plate Thickness = 1.001 inches --- 1.001 calibers");

  // 0.0805 x 12.422 = 0.99997 shows as 1: "inch".
  Records decap = CapRun();
  decap.in.D = 12.422f;
  EXPECT_EQ(LineStartingWith(ReportLines(decap), "Decapping"),
            "Decapping Plate Thickness = 1 inch --- 0.0805 caliber");
  decap.in.D = 12.425f;
  EXPECT_EQ(LineStartingWith(ReportLines(decap), "Decapping"),
            "Decapping Plate Thickness = 1.0002 inches --- 0.0805 caliber");

  Records shatter = CapRun();
  shatter.in.D = 1;
  shatter.res.TSHATOB = 1;
  EXPECT_EQ(LineStartingWith(ReportLines(shatter), "AP Cap Shatter"),
            "AP Cap Shatter Plate Thickness = 1 inch --- 1 caliber");
  shatter.in.D = 3;
  shatter.res.TSHATOB = 0.5f;
  EXPECT_EQ(LineStartingWith(ReportLines(shatter), "AP Cap Shatter"),
            "AP Cap Shatter Plate Thickness = 1.5 inches --- 0.5 caliber");

  Records edge = CapRun();
  edge.in.EDGEON = 1;
  edge.in.OB = 50;
  edge.in.D = 2;
  edge.res.EDGEMINT = 0.5f;
  EXPECT_EQ(LineStartingWith(ReportLines(edge), "Edge Effect Minimum"),
            "Edge Effect Minimum Thickness Used @ OB = 1 inch = 0.5 caliber");
  edge.in.D = 1;
  edge.res.EDGEMINT = 1.2f;
  EXPECT_EQ(LineStartingWith(ReportLines(edge), "Edge Effect Minimum"),
            "Edge Effect Minimum Thickness Used @ OB = 1.2 inches = 1.2 calibers");
}

// Quotients and products are rounded from their extended value, except the
// cap shatter product, which is stored first. Each case below rounds the
// other way when the wrong rule is applied.
TEST(Report, FiguresRoundedFromExtendedOrStoredValues) {
  Records plate = StartUpRun();
  plate.in.T = 4.851f;
  plate.in.D = 1.008f;
  EXPECT_EQ(ReportLines(plate)[1], "Actual Plate Thickness = 4.851 inches --- 4.813 calibers");

  Records decap = CapRun();
  decap.in.TDECAP = 0.175f;
  decap.in.D = 1.002f;
  EXPECT_EQ(LineStartingWith(ReportLines(decap), "Decapping"),
            "Decapping Plate Thickness = 0.1753 inch --- 0.175 caliber");

  Records shatter = CapRun();
  shatter.res.TSHATOB = 0.175f;
  shatter.in.D = 1.002f;
  EXPECT_EQ(LineStartingWith(ReportLines(shatter), "AP Cap Shatter"),
            "AP Cap Shatter Plate Thickness = 0.1754 inch --- 0.175 caliber");

  Records edge = CapRun();
  edge.in.EDGEON = 1;
  edge.in.OB = 79.9999f;
  edge.in.D = 1.001f;
  edge.res.EDGEMINT = 0.108391598f;
  EXPECT_EQ(LineStartingWith(ReportLines(edge), "Edge Effect Minimum"),
            "Edge Effect Minimum Thickness Used @ OB = 0.108 inch = 0.108 caliber");
  EXPECT_EQ(LineStartingWith(ReportLines(edge), "Striking"),
            "Striking Velocity (V) = 1500 ft/sec -- Obliquity Angle (OB) = 80 deg");
}

TEST(Report, SmallWeightShowsFiveDecimals) {
  Records run = StartUpRun();
  run.in.WT = 0.12345f;
  run.res.PENWT = 0.12345f;
  EXPECT_EQ(LineStartingWith(ReportLines(run), "Projectile Full"),
            "Projectile Full Weight = 0.12345 lb -- Penetrator Weight > NBL = 0.12345 lb");
}

// The widest figures the entry ranges allow (multipliers, which have no
// upper limit, at 9.999; the quality factor at 999.999) on the longest
// branch of every block.
TEST(Report, EveryLineFitsTheScreen) {
  Records wide = CapRun();
  RunInputs& in = wide.in;
  RunResults& r = wide.res;
  in.D = 17.777f;
  in.T = 106.661f;
  in.WT = 0.00123f;
  in.QUAL = 999.999f;
  in.PE = 24.999f;
  in.OB = 79.9999f;
  in.WSPCT = 24.999f;
  in.WSMULT = 9.999f;
  in.CAPPCT = 49.999f;
  in.CAPNUM = 2;
  in.TDECAP = 0.2499f;
  in.SHATMULT = 9.999f;
  in.INTACTON = 1;
  in.INTMULT = 9.999f;
  in.EDGEON = 1;
  in.EDGEDROP = -99.999f;
  in.EDGETMULT = 1.999f;
  in.USERNBL = 3499;
  in.V = 3499;
  r.TD = 5.999f;
  r.PENWT = 0.0009225123f;
  r.WSDESTROYED = 1;
  r.CAPSHATTERED = 1;
  r.TSHATOB = 0.999f;
  r.EDGEHIT = 1;
  r.EDGEMINT = 0.1234567f;
  r.WSEFF = 0.1234f;
  r.CAPEFF = 0.4567f;
  r.NBLM79 = 3499.4f;
  r.TN = 3499;
  r.NF = 3499;
  r.VTN = 0.9999f;
  r.KEDENS = 12345678;
  r.KEDENSNORM = 1234567.8f;
  r.verdict = PenetrationVerdict::NoseFirst;
  r.EX = -12.3f;
  r.DEF = 79.9f;
  r.VR = 3499;

  std::vector<Records> runs;
  for (int penmode : {0, -1, 1, -2}) {
    Records run = wide;
    run.res.PENMODE = penmode;
    run.res.NFTN = 1.2345f;
    run.res.ENBLTN = 0.5897f;
    run.res.ENBL = 2063;
    runs.push_back(run);
  }
  runs.push_back(wide);
  runs.back().res.TNDEFINED = 0;
  runs.back().res.TN = -3499;
  for (Records& run : runs) {
    for (const std::string& line : ReportLines(run)) {
      EXPECT_LE(line.size(), 80u) << line;
    }
  }
}

TEST(ReportFigures, EdgeUsed) {
  Records run = CapRun();
  run.in.EDGEDROP = -12.3456f;
  run.res.EDGEHIT = 1;
  run.res.EDGEUSED = 0;
  EXPECT_EQ(EdgeUsed(run.in, run.res), 0.0f) << "edge effect not allowed";
  run.in.EDGEON = 1;
  EXPECT_EQ(EdgeUsed(run.in, run.res), -12.346f);
  run.res.EDGEHIT = 0;
  EXPECT_EQ(EdgeUsed(run.in, run.res), 0.0f) << "allowed but not occurring";
  run.res.EDGEHIT = 1;
  run.in.CAPPCT = 0;
  EXPECT_EQ(EdgeUsed(run.in, run.res), 0.0f) << "no cap";
}

TEST(ReportFigures, EffectPercent) {
  EXPECT_EQ(EffectPercent(0.0523f), 5.23f);
  EXPECT_EQ(EffectPercent(0.1035f), 10.35f);
  EXPECT_EQ(EffectPercent(0.000049f), 0.0f);   // rounds down to 0
  // 0.00005f is just below 0.00005: 10000 x e + 0.5 falls just short of 1
  // and becomes 1 when stored, before the floor.
  EXPECT_EQ(EffectPercent(0.00005f), 0.01f);
  EXPECT_EQ(EffectPercent(-0.05f), 0.0f);      // a drop shows as 0
}

}  // namespace
}  // namespace nbl::test
