// Numeric services shared by every part of the model.
//
// Every stored real is an IEEE single-precision float. Each formula is
// evaluated in long double (80-bit extended on x86) and rounded to float when
// its result is stored: write the formula in `ext` and pass it to Store().
// Constants are single precision unless a routine says otherwise.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstdint>

namespace nbl {

using ext = long double;

// Rounds an extended-precision result to the stored single precision.
inline float Store(ext x) { return static_cast<float>(x); }

// Whether two stored values are the same float, bit for bit (so that a kept
// value stands only for itself: -0 is not 0, and a NaN is its own bits).
inline bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// INT of the model: the largest whole number not above x (INT(-1.5) = -2).
// A float of magnitude 2^23 or more is already whole, and a non-finite value
// fails the range test, so only values that fit an int are ever converted.
inline float INT(float x) {
  if (!(x > -8388608.0f && x < 8388608.0f)) return x;
  const float t = static_cast<float>(static_cast<int>(x));  // truncated toward 0
  return t > x ? t - 1.0f : t;
}

// INT of an unstored extended result, then stored: floor(x) taken before the
// store, so that a quotient just below a whole number (2.9999999...) is not
// first rounded up to it by the store.
inline float StoreFloor(ext x) { return Store(std::floor(x)); }

// Rounding to n decimals: s = v x 10^n + 0.5 is stored as a float, then the
// result floor(s) / 10^n is stored. round5 uses double-precision constants;
// s is still stored as a float before the floor. A value so large that s
// overflows single precision (beyond about 3.4E+35 for 3 decimals) is a
// whole number, its own rounding, and is returned as it is. (Inline, so that
// the extended value stays in a register instead of passing through memory.)
inline float RoundScaled(ext v, ext scale) {
  const float s = Store(v * scale + 0.5L);
  if (std::isinf(s)) return Store(v);
  return Store(static_cast<ext>(INT(s)) / scale);
}
inline float round1(ext v) { return RoundScaled(v, 10.0f); }
inline float round2(ext v) { return RoundScaled(v, 100.0f); }
inline float round3(ext v) { return RoundScaled(v, 1000.0f); }
inline float round4(ext v) { return RoundScaled(v, 10000.0f); }
inline float round5(ext v) { return RoundScaled(v, 100000.0); }

// Whole number of a velocity: INT(v + 0.5) with v + 0.5 stored first.
inline float whole(ext v) { return INT(Store(v + 0.5L)); }

// Roundings of a converted table figure, in double precision (a table's
// metric units are not the model's; the model's own roundings are above).
// RoundToPlaces: to `places` decimals, halves to even; a non-finite value,
// more than 15 places or a value too large for them (a double keeps no more
// than the float there anyway) is returned as it is.
inline double RoundToPlaces(double v, int places) {
  if (!std::isfinite(v) || places > 15) return v;
  const double scale = std::pow(10.0, places);
  const double scaled = v * scale;
  if (!(std::fabs(scaled) < 9.0e15)) return v;
  return std::nearbyint(scaled) / scale;
}
// RoundToWhole: the nearest whole number, halves away from zero (a metric
// velocity taken to whole ft/s, as the velocity prompts take them).
inline double RoundToWhole(double v) { return std::round(v); }

// Turns a whole-valued, finite, non-negative real into a table subscript.
// Only such values are passed; anything else is a programming error and
// aborts rather than invoking undefined behaviour.
inline std::size_t Index(float wholeValue) {
  if (!(wholeValue >= 0.0f && wholeValue < 1.0e6f)) std::abort();
  const auto i = static_cast<std::size_t>(wholeValue);
  if (static_cast<float>(i) != wholeValue) std::abort();
  return i;
}

}  // namespace nbl
