#include "numeric/numeric.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nbl {
namespace {

TEST(Numeric, IntIsFloor) {
  EXPECT_EQ(INT(-1.5f), -2.0f);
  EXPECT_EQ(INT(1.999f), 1.0f);
  EXPECT_EQ(INT(2.0f), 2.0f);
  EXPECT_TRUE(std::isnan(INT(std::nanf(""))));  // stays a float, no conversion
}

TEST(Numeric, RoundingStoresTheScaledValueFirst) {
  EXPECT_EQ(round3(0.0004f), 0.0f);
  EXPECT_EQ(round3(25.0004f), 25.0f);
  EXPECT_EQ(round3(1.23456f), 1.235f);
  EXPECT_EQ(round5(0.123456f), 0.12346f);
  EXPECT_EQ(round4(0.08046f), 0.0805f);
  EXPECT_EQ(round2(79.9999f), 80.0f);
  EXPECT_EQ(round3(-12.0f), -12.0f);
  EXPECT_EQ(whole(1582.5f), 1583.0f);
  EXPECT_EQ(whole(1583.058f), 1583.0f);
  // 18.0015 is the float 18.0014992: scaled, 18001.9992 is stored as the
  // float 18002, so the floor gives 18.002, not 18.001.
  EXPECT_EQ(round3(18.0015f), 18.002f);
}

TEST(Numeric, IndexOfWholeValues) {
  EXPECT_EQ(Index(0.0f), 0u);
  EXPECT_EQ(Index(16.0f), 16u);
  EXPECT_DEATH(Index(-1.0f), "");
  EXPECT_DEATH(Index(std::nanf("")), "");
  EXPECT_DEATH(Index(1.5f), "");
}

}  // namespace
}  // namespace nbl
