// The immune zone with spreads (nbl-zone immune --vary): at ranges from the
// range table's first to its last, every 100 yards (or metres; fewer where
// the table is long) and at each of the table's rows, the share of samples
// that completely penetrate the belt and the deck, each sample a run of
// the model with the entries drawn from their spreads (sampling.h); and the
// edges at 10, 50 and 90 %: the range from which out fewer than that share
// penetrate the belt (inner) and from which out at least that share
// penetrate the deck (outer), interpolated linearly between the two ranges
// where the share last crosses it, to the nearest 10. A plate struck beyond
// 80 degrees is not run and counts as not penetrated (share 0).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cases/sampling.h"
#include "engagement/zone.h"

namespace nbl {

inline constexpr std::array<int, 3> kEdgePercents = {10, 50, 90};

struct ZoneSpreadPoint {
  RangePoint at;
  bool tableRow = false;  // one of the range table's own ranges
  double beltObliquity = 0;
  double deckObliquity = 0;
  bool beltComputed = false;
  bool deckComputed = false;
  ShareFigures belt;  // P_PEN of the belt with its 95 % interval
  ShareFigures deck;
};

struct ZoneSpread {
  std::vector<ZoneSpreadPoint> points;
  std::array<std::optional<double>, 3> inner;  // by kEdgePercents; none: no such range
  std::array<std::optional<double>, 3> outer;
  long long samples = 0;  // per plate and range
  long long refused = 0;  // over the whole study
};

// Fails (none, `error` set) as ComputeZone does, or when a spread does not
// fit (SamplingError).
std::optional<ZoneSpread> ComputeZoneSpread(const ZoneSetup& setup, const RangeTable& table,
                                            const SamplingOptions& options, unsigned jobs,
                                            std::string& error);

}  // namespace nbl
