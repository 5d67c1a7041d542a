#include <gtest/gtest.h>

#include "records/run_inputs.h"
#include "records/run_results.h"

namespace nbl {
namespace {

TEST(Defaults, StartUpValues) {
  RunInputs in;
  RunResults res;
  SetDefaults(in, res);
  EXPECT_EQ(in.D, 3.0f);
  EXPECT_EQ(in.WT, 15.0f);
  EXPECT_EQ(in.T, 3.0f);
  EXPECT_EQ(in.QUAL, 1.0f);
  EXPECT_EQ(in.PE, 25.0f);
  EXPECT_EQ(in.OB, 0.0f);
  EXPECT_EQ(in.WSMULT, 1.0f);
  EXPECT_EQ(in.CAPMULT, 0.6f);
  EXPECT_EQ(in.TDECAP, 0.0805f);
  EXPECT_EQ(in.TSHAT0, 0.66f);
  EXPECT_EQ(in.EDGEON, 0.0f);
  EXPECT_EQ(in.EDGEDROP, -12.0f);
  EXPECT_EQ(in.V, 1500.0f);
  EXPECT_EQ(res.CAPBASEPCT, 20.0f);
}

TEST(Defaults, CapResetLeavesWindscreenHoodAndIntactAlone) {
  RunInputs in;
  RunResults res;
  SetDefaults(in, res);
  in.WSPCT = 3;
  in.WSMULT = 0.5f;
  in.HOODPCT = 4;
  in.INTACTON = 1;
  in.CAPPCT = 20;
  in.CAPNUM = 2;
  in.SOFTCAP = 1;
  in.CAPMULT = 0.75f;
  in.EDGEON = 0;
  in.EDGEDROP = -5;
  res.CAPBASEPCT = 13.9f;
  res.EDGEUSED = -5;
  res.TSHATOB = 0.5f;
  ResetCapEntries(in, res);
  EXPECT_EQ(in.WSPCT, 3.0f);
  EXPECT_EQ(in.WSMULT, 0.5f);
  EXPECT_EQ(in.HOODPCT, 4.0f);
  EXPECT_EQ(in.INTACTON, 1.0f);
  EXPECT_EQ(in.CAPPCT, 0.0f);
  EXPECT_EQ(in.CAPNUM, 0.0f);
  EXPECT_EQ(in.SOFTCAP, 0.0f);
  EXPECT_EQ(in.CAPMULT, 0.6f);
  EXPECT_EQ(in.EDGEON, 1.0f);  // the reset allows the edge effect again
  EXPECT_EQ(in.EDGEDROP, -12.0f);
  EXPECT_EQ(res.CAPBASEPCT, 20.0f);
  EXPECT_EQ(res.EDGEUSED, 0.0f);
  EXPECT_EQ(res.TSHATOB, 0.0f);
}

}  // namespace
}  // namespace nbl
