// The fast shortest text of a float is exactly std::to_chars's, for the
// values of a table and for floats of every size.
#include "numeric/float_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "numeric/numeric.h"

namespace nbl::test {
namespace {

std::string Fast(float v) {
  char text[32];
  return std::string(text, ShortestFloatText(v, text));
}

std::string General(float v) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

int Mismatches(float v, int& shown) {
  if (Fast(v) == General(v)) return 0;
  if (shown++ < 10) ADD_FAILURE() << "fast " << Fast(v) << " general " << General(v);
  return 1;
}

TEST(ShortestFloatText, SameAsTheGeneralConversion) {
  int shown = 0;
  int wrong = 0;
  // The model's roundings of 1 to 5 decimals and whole numbers, signed.
  for (int i = 0; i <= 400000; ++i) {
    for (const float v :
         {round3(i * 0.00731L), round4(i * 0.0000917L), round2(i * 0.731L), static_cast<float>(i),
          static_cast<float>(i) / 16, round5(i * 0.0000037L)}) {
      wrong += Mismatches(v, shown) + Mismatches(-v, shown);
    }
  }
  // Floats of every size, and where a gap is a power of two.
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> exponent(-8, 10);
  for (int i = 0; i < 1000000; ++i) {
    const float v = static_cast<float>(std::pow(10.0, exponent(random)));
    wrong += Mismatches(v, shown) + Mismatches(std::nextafter(v, 0.0f), shown);
  }
  for (int e = -12; e < 26; ++e) {
    const float p = std::ldexp(1.0f, e);
    wrong += Mismatches(p, shown) + Mismatches(std::nextafter(p, 0.0f), shown) +
             Mismatches(std::nextafter(p, INFINITY), shown);
  }
  for (const float v : {0.0f, -0.0f, 1e-3f, 8388607.5f, 8388608.0f, 1e7f, 100000.0f, 0.0001f}) {
    wrong += Mismatches(v, shown);
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace nbl::test
