#include "engagement/obliquity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nbl {

namespace {

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The angle whose cosine is c, in degrees; c is clamped to [-1, 1] so that
// a rounding residue beyond it gives 0 or 180, not NaN.
double AngleOfCosine(double c) {
  return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

}  // namespace

double BeltObliquity(double fall, double inclination, double targetAngle) {
  const double f = Radians(fall);
  const double i = Radians(inclination);
  return AngleOfCosine(std::cos(f) * std::cos(i) * std::cos(Radians(targetAngle)) -
                       std::sin(f) * std::sin(i));
}

double DeckObliquity(double fall, double slope, double targetAngle) {
  const double f = Radians(fall);
  const double s = Radians(slope);
  return AngleOfCosine(std::sin(f) * std::cos(s) +
                       std::cos(f) * std::sin(s) * std::cos(Radians(targetAngle)));
}

bool ModelTakesObliquity(double obliquity) {
  return obliquity >= kMinModelObliquity && obliquity <= kMaxModelObliquity;
}

}  // namespace nbl
