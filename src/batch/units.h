// The units of the batch program's tables. The model computes in inches,
// pounds and ft/s; with metric units the table's lengths are millimetres,
// its weights kilograms, its velocities m/s and its energy densities J/cm^3.
#pragma once

#include <string_view>

namespace nbl {

enum class Units { Imperial, Metric };

// What a column measures, for the conversion of its values.
enum class Quantity {
  None,           // no unit, or a unit both tables share (degrees, percent, calibers)
  Length,         // inches | mm
  Weight,         // pounds | kg
  Velocity,       // ft/s | m/s
  EnergyDensity,  // ft-lbs per cubic inch | J/cm^3
};

// A table value in the model's unit (an entry before it is judged).
double ToModel(Units units, Quantity q, double value);

// The metric value of one model unit of the quantity (1 for None).
double MetricPerModel(Quantity q);

// A model value in the table's unit: the float nearest to the converted
// value, so that it prints in its shortest form.
inline float FromModel(Units units, Quantity q, float value) {
  if (units == Units::Imperial || q == Quantity::None) return value;
  return static_cast<float>(static_cast<double>(value) * MetricPerModel(q));
}

// The unit's name in the table's system, empty for Quantity::None.
std::string_view UnitName(Units units, Quantity q);

}  // namespace nbl
