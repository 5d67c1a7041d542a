#include "batch/units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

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

int MetricExtraDecimals(Quantity q) {
  // The fewest decimals whose last place is no coarser than a model unit's
  // last place after conversion: ceil(-log10(factor)).
  switch (q) {
    case Quantity::Length:
      return -1;  // 0.001 inch = 0.0254 mm
    case Quantity::Weight:
      return 1;  // 0.001 pound = 0.00045 kg
    case Quantity::Velocity:
      return 1;  // 1 ft/s = 0.3048 m/s
    case Quantity::EnergyDensity:
      return 2;  // 1 ft-lb/in^3 = 0.0827 J/cm^3
    case Quantity::None:
      break;
  }
  return 0;
}

int DecimalsOf(float value) {
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  const std::string_view t(text, static_cast<std::size_t>(end - text));
  const std::size_t e = t.find('e');
  const std::string_view mantissa = t.substr(0, e);
  const std::size_t point = mantissa.find('.');
  int decimals = point == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  if (e != std::string_view::npos) decimals -= std::atoi(text + e + 1);
  return decimals < 0 ? 0 : decimals;
}

float TableFigure(Units units, Quantity q, float value, int decimals) {
  if (units == Units::Imperial || q == Quantity::None) return value;
  const double converted = static_cast<double>(value) * MetricPerModel(q);
  const int places = std::max(0, decimals + MetricExtraDecimals(q));
  // Past 15 places (or 2^53) a double keeps no more than the float anyway.
  if (!std::isfinite(converted) || places > 15) {
    return static_cast<float>(converted);
  }
  const double scale = std::pow(10.0, places);
  const double scaled = converted * scale;
  if (!(std::fabs(scaled) < 9.0e15)) return static_cast<float>(converted);
  return static_cast<float>(std::nearbyint(scaled) / scale);
}

std::string_view UnitSymbol(Units units, Quantity q) {
  const bool metric = units == Units::Metric;
  switch (q) {
    case Quantity::Length:
      return metric ? "mm" : "in";
    case Quantity::Weight:
      return metric ? "kg" : "lb";
    case Quantity::Velocity:
      return metric ? "m/s" : "ft/s";
    case Quantity::EnergyDensity:
      return metric ? "J/cm^3" : "ft-lbs/in^3";
    case Quantity::None:
      break;
  }
  return "";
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
