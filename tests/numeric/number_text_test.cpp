#include "numeric/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nbl {
namespace {

TEST(FormatNumber, BlankOrSignThenDigitsThenBlank) {
  const struct {
    float v;
    const char* text;
  } cases[] = {
      {3.0f, " 3 "},          {-1.5f, "-1.5 "},         {0.5f, " 0.5 "},
      {1583.058f, " 1583.058 "}, {79.9999f, " 79.9999 "}, {0.00001f, " 1E-05 "},
      {0.0f, " 0 "},          {-0.0f, " 0 "},           {1e7f, " 1E+07 "},
      {0.12346f, " 0.12346 "}, {1234567.0f, " 1234567 "}, {12345678.0f, " 1.234568E+07 "},
      {std::nanf(""), " 0 "}, {INFINITY, " 0 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.v), c.text) << c.v;
}

TEST(TextToNumber, ReadsTheLeadingNumber) {
  const struct {
    const char* text;
    double v;
  } cases[] = {
      {"3", 3},         {"  \t2.5", 2.5}, {"-1.5", -1.5},   {"+4", 4},
      {".5", 0.5},      {"5.", 5},        {"1e3", 1000},    {"1E-2", 0.01},
      {"2e", 2},        {"2e+", 2},       {"12abc", 12},    {"abc", 0},
      {"", 0},          {".", 0},         {"-", 0},         {"+.e5", 0},
      {"nan", 0},       {"inf", 0},       {"-inf", 0},      {"0x10", 0},
      {"1,5", 1},       {" 7 8", 7},      {"1.2.3", 1.2},   {"--1", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToNumber(c.text), c.v) << c.text;
}

TEST(TextToNumber, OverflowIsFlaggedNotStored) {
  EXPECT_FALSE(FitsSingle(TextToNumber("1e999")));
  EXPECT_FALSE(FitsSingle(TextToNumber("-1e39")));
  EXPECT_FALSE(FitsSingle(TextToNumber("4e38")));
  EXPECT_TRUE(FitsSingle(TextToNumber("3e38")));
  EXPECT_TRUE(FitsSingle(TextToNumber("1e-60")));  // underflows to 0, a legal float
}

}  // namespace
}  // namespace nbl
