// Extended-precision power, logarithm, sine, cosine and arc tangent for the
// model.
//
// The model evaluates every formula in long double and stores the result as
// a float, so these need to be accurate to a few units in the last place of
// the 64-bit mantissa, not correctly rounded: a result that close rounds to
// the same float. They are written for speed: the C library's long double
// pow (about 0.6 us) and its sin and cos above pi/4 (about 0.3 us) would
// otherwise dominate a baseline evaluation. On x87 they use the FPU's own
// instructions, which work in the 64-bit mantissa; elsewhere the C library.
#pragma once

#include <cmath>

#include "numeric/numeric.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define NBL_X87_MATH 1
#else
#define NBL_X87_MATH 0
#endif

namespace nbl {

// The angle constants of the model, typed once: pi in double precision (for
// degrees to radians, and the hole volume), and degrees per radian in
// single precision.
inline constexpr double kPi = 3.1415927;
inline constexpr float kDegreesPerRadian = 57.29578f;

// Natural logarithm of a > 0: ln 2 x log2(a).
inline ext Log(ext a) {
#if NBL_X87_MATH
  ext r;
  __asm__("fldln2\n\tfxch\n\tfyl2x" : "=t"(r) : "0"(a) : "st(1)");
  return r;
#else
  return std::log(a);
#endif
}

// The power operation a ^ b for a base a >= 0. Whole exponents 2 and 3 are
// exact products (a float base squared is exact in the 64-bit mantissa, its
// cube rounded once), 0.5 is the correctly rounded square root; any other
// exponent goes through 2 ^ (b log2 a), within about 7 ulps of the 64-bit
// mantissa for the model's arguments.
inline ext Power(ext a, ext b) {
  if (b == 2.0L) return a * a;
  if (b == 3.0L) return a * a * a;
  if (b == 0.5L) return std::sqrt(a);
  if (!(a > 0.0L)) return std::pow(a, b);
#if NBL_X87_MATH
  ext t;  // b log2(a)
  __asm__("fyl2x" : "=t"(t) : "0"(a), "u"(b) : "st(1)");
  ext n;  // t rounded to a whole number, so that |t - n| <= 0.5
  __asm__("frndint" : "=t"(n) : "0"(t));
  ext m;  // 2 ^ (t - n) - 1
  __asm__("f2xm1" : "=t"(m) : "0"(t - n));
  ext r;  // (m + 1) x 2 ^ n
  __asm__("fscale" : "=t"(r) : "0"(m + 1.0L), "u"(n));
  return r;
#else
  return std::pow(a, b);
#endif
}

// Sine and cosine of an angle in radians; the model's angles lie between 0
// and pi.
inline ext Sin(ext x) {
#if NBL_X87_MATH
  ext r;
  __asm__("fsin" : "=t"(r) : "0"(x));
  return r;
#else
  return std::sin(x);
#endif
}

inline ext Cos(ext x) {
#if NBL_X87_MATH
  ext r;
  __asm__("fcos" : "=t"(r) : "0"(x));
  return r;
#else
  return std::cos(x);
#endif
}

// Arc tangent in radians.
inline ext Atan(ext z) {
#if NBL_X87_MATH
  ext r;
  __asm__("fpatan" : "=t"(r) : "0"(1.0L), "u"(z) : "st(1)");
  return r;
#else
  return std::atan(z);
#endif
}

}  // namespace nbl
