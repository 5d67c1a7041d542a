// The units of the batch program's tables. The model computes in inches,
// pounds and ft/s; with metric units the table's lengths are millimetres,
// its weights kilograms, its velocities m/s and its energy densities J/cm^3.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace nbl {

enum class Units { Imperial, Metric };

// The word of each system, as every command line, the web and Python take
// it: "imperial", "metric".
inline constexpr std::array<std::string_view, 2> kUnitsWords = {"imperial", "metric"};
constexpr std::string_view UnitsWord(Units u) { return kUnitsWords[u == Units::Metric ? 1 : 0]; }
// The system of that word (exactly as written); none for another word.
constexpr std::optional<Units> ParseUnits(std::string_view word) {
  if (word == kUnitsWords[0]) return Units::Imperial;
  if (word == kUnitsWords[1]) return Units::Metric;
  return std::nullopt;
}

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

// A model figure in the table's unit as the table shows it: converted, then
// rounded to the decimals that the model's `decimals` in its own unit are
// worth after the conversion (3 decimals of an inch are 2 of a millimetre,
// whole ft/s 1 decimal of m/s, 3 decimals of a pound 4 of a kilogram), so
// that no digit beyond what the model holds is shown. Imperial figures and
// figures without a unit are the model's own.
float TableFigure(Units units, Quantity q, float value, int decimals);

// The decimals that a metric figure adds to the model's (a negative number
// when it has fewer): -1 for mm, 1 for kg and m/s, 2 for J/cm^3.
int MetricExtraDecimals(Quantity q);

// The decimal places of the shortest text of a float (0 for a whole number).
int DecimalsOf(float value);

// The unit's short name for a column header ("in", "mm", "ft/s"), empty for
// Quantity::None.
std::string_view UnitSymbol(Units units, Quantity q);

// The unit's name in the table's system, empty for Quantity::None.
std::string_view UnitName(Units units, Quantity q);

}  // namespace nbl
