// A gun's range table: striking velocity and angle of fall by range, read
// from CSV, and the values between its rows by linear interpolation.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nbl {

enum class RangeUnit { Yards, Metres };

struct RangeRow {
  double range = 0;        // in the table's range unit
  double velocityFps = 0;  // striking velocity, ft/s (converted from m/s when so given)
  double fall = 0;         // angle of fall, degrees below the horizontal
  // The gun's elevation or departure angle (degrees) when the table gives it
  // (elevation_deg or departure_deg), else NaN. No zone needs it; a fit of
  // a computed table to a published one shows it.
  double departure = std::numeric_limits<double>::quiet_NaN();
};

struct RangeTable {
  RangeUnit unit = RangeUnit::Yards;
  bool metricVelocity = false;  // the table gave its velocities in m/s
  std::vector<RangeRow> rows;   // by increasing range
};

// The longest range a table may give, yards or metres: a thousand
// kilometres, far beyond any gun, and small enough for the edges' grid of
// 10s to be counted exactly.
inline constexpr double kMaxRange = 1000000;

// Reads the CSV text, split by the case library's CSV reader (quoted fields,
// a byte-order mark at the start). Lines starting with '#' are comments (a table names
// its source there); blank lines are skipped. The header names the columns:
// range_yd or range_m, velocity_fps or velocity_mps, fall_deg, in any order
// and case; elevation_deg or departure_deg is kept when given (a cell that
// is not a number leaves it unknown); other columns are ignored. Each row
// needs the three numbers; the ranges increase strictly from 0 or more, to
// at most kMaxRange; each striking velocity is above 0
// and, taken to the nearest whole ft/s, at most the model's 3500 ft/s; each
// angle of fall is from 0 to under 90 degrees. At least two rows. On failure
// returns none with `error` set (naming the line).
std::optional<RangeTable> ReadRangeTable(std::string_view text, std::string& error);

// Velocity (ft/s) and angle of fall at a range from the first to the last
// row's: linear between the two rows around it, the row's own values at a
// row.
struct RangePoint {
  double range = 0;
  double velocityFps = 0;
  double fall = 0;
};
RangePoint InterpolateRange(const RangeTable& table, double range);

std::string_view RangeUnitName(RangeUnit unit);  // "yd" or "m"

}  // namespace nbl
