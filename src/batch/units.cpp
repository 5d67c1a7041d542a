#include "batch/units.h"

namespace nbl {

namespace {

// Each factor gives the metric value of one model unit; all but the last
// are exact by definition.
constexpr double kMmPerInch = 25.4;
constexpr double kKgPerPound = 0.45359237;
constexpr double kMetresPerSecondPerFootPerSecond = 0.3048;
// One foot-pound (force) per cubic inch in J/cm^3: 0.3048 m x 4.4482216152605 N
// over 16.387064 cm^3.
constexpr double kJoulePerCm3PerFootPoundPerInch3 = 0.3048 * 4.4482216152605 / 16.387064;

}  // namespace

double MetricPerModel(Quantity q) {
  switch (q) {
    case Quantity::Length:
      return kMmPerInch;
    case Quantity::Weight:
      return kKgPerPound;
    case Quantity::Velocity:
      return kMetresPerSecondPerFootPerSecond;
    case Quantity::EnergyDensity:
      return kJoulePerCm3PerFootPoundPerInch3;
    case Quantity::None:
      break;
  }
  return 1.0;
}

double ToModel(Units units, Quantity q, double value) {
  if (units == Units::Imperial || q == Quantity::None) return value;
  return value / MetricPerModel(q);
}

std::string_view UnitName(Units units, Quantity q) {
  const bool metric = units == Units::Metric;
  switch (q) {
    case Quantity::Length:
      return metric ? "mm" : "inches";
    case Quantity::Weight:
      return metric ? "kg" : "pounds";
    case Quantity::Velocity:
      return metric ? "m/s" : "ft/s";
    case Quantity::EnergyDensity:
      return metric ? "J/cm^3" : "ft-lbs/in^3";
    case Quantity::None:
      break;
  }
  return "";
}

}  // namespace nbl
