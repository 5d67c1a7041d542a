// The exact factors between the units of range tables and shells (yards,
// feet, inches, pounds) and SI, and standard gravity.
#pragma once

namespace nbl {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerYard = 0.9144;
constexpr double kMetresPerInch = 0.0254;
constexpr double kKilogramsPerPound = 0.45359237;
constexpr double kStandardGravity = 9.80665;  // m/s^2

}  // namespace nbl
