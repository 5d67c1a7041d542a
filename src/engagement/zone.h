// The immune zone of a ship against a gun: for each range of the gun's
// range table the belt and the deck struck by the shell, and the ranges
// between which neither is completely penetrated.
//
// The inner edge is the range from which out the belt is not completely
// penetrated; the outer edge the range from which out the deck is. Between
// table rows the striking velocity and the angle of fall are interpolated
// linearly, and each edge is found by bisection between the two rows where
// the verdict last changes, to the nearest 10 yards (or metres): the edge is
// the first multiple of 10 there at which the new verdict holds. A plate
// struck beyond 80 degrees of obliquity is not computed and counts as not
// penetrated.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engagement/plate_strike.h"
#include "engagement/range_table.h"

namespace nbl {

struct ZoneSetup {
  TableCase shell{};  // the projectile and covering columns, in the table's units
  Units units = Units::Imperial;
  Plate belt;
  double beltInclination = 0;  // degrees from the vertical, positive: top leaning outward
  Plate deck;
  double deckSlope = 0;  // degrees from the horizontal, positive: down towards the shell's side
  double targetAngle = 0;  // degrees between the line of fire and the beam, 0 = broadside
};

// The belt and the deck at one range.
struct ZoneRow {
  RangePoint at;
  PlateStrike belt;
  PlateStrike deck;
  Defeated beltDefeated;  // the thickest belt and deck the shell gets through there
  Defeated deckDefeated;
};

struct Zone {
  std::vector<ZoneRow> rows;  // one per row of the range table
  // The inner edge, none when the belt is penetrated at the table's longest
  // range; the outer edge, none when the deck is not penetrated there.
  std::optional<double> inner;
  std::optional<double> outer;
  bool immune = false;     // an immune zone exists
  double from = 0;         // its ranges (when immune): from the inner edge
  double to = 0;           // to the outer edge, or the table's last range
  bool toTableEnd = false;  // no outer edge: the zone runs to the end of the table
  std::vector<std::string> notes;  // what the reader must know (plates not computed...)
};

// The belt and deck at one range (interpolated).
ZoneRow ZoneAtRange(const ZoneSetup& setup, const RangeTable& table, double range,
                    bool withDefeated);

// The whole study. Fails (none, `error` set) when the model refuses an
// entry of the shell or the armour, or an angle is out of its range.
std::optional<Zone> ComputeZone(const ZoneSetup& setup, const RangeTable& table,
                                std::string& error);

// The zone in words: "immune zone: 19650 to 27880 yd", "... to the end of
// the table (40000 yd)", or "immune zone: none".
std::string ZoneSummary(const Zone& zone, RangeUnit unit);

// The edge between two ranges a < b where the verdict `holds` is false at a
// and true at b: the first of the multiples of 10 between them (then b
// itself) at which it holds, by bisection.
template <class Holds>
double BisectEdge(double a, double b, Holds holds);

}  // namespace nbl

#include "engagement/bisect_edge.h"
