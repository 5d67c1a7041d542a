// Fuzz target: reading a gun's range table (ReadRangeTable), interpolating
// in it and, for a short table, the immune zone over it.
//
// Built and run as fuzz_number_text is (see the comment at its top):
//   build-fuzz/fuzz_range_table build-fuzz/corpus-range fuzz/seeds-range
//
// Checks, for any bytes: no fault (the sanitizers find undefined
// behaviour); a table read has at least two rows, ranges rising strictly
// from 0 or more to at most kMaxRange, velocities the model takes and falls
// from 0 to under 90 degrees; a point interpolated lies between its rows;
// and a zone computed over a short table has its edges within the table's
// ranges, its rows one per row of the table.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz_report.h"

#include "engagement/plate_strike.h"
#include "engagement/range_table.h"
#include "engagement/zone.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  nbl::fuzz::Fail("range table", what, text);
}

bool Within(double x, double a, double b) { return x >= std::min(a, b) && x <= std::max(a, b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 65536) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<nbl::RangeTable> table = nbl::ReadRangeTable(text, error);
  if (!table) {
    if (error.empty()) Fail("a refusal without a reason", text);
    return 0;
  }
  const auto& rows = table->rows;
  if (rows.size() < 2) Fail("fewer than two rows", text);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const nbl::RangeRow& r = rows[i];
    if (!(r.range >= 0 && r.range <= nbl::kMaxRange)) Fail("a range out of bounds", text);
    if (i > 0 && !(r.range > rows[i - 1].range)) Fail("ranges not rising", text);
    if (!nbl::ModelTakesVelocity(r.velocityFps)) Fail("a velocity the model refuses", text);
    if (!(r.fall >= 0 && r.fall < 90)) Fail("a fall out of bounds", text);
  }
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const double mid = rows[i - 1].range + (rows[i].range - rows[i - 1].range) / 3;
    const nbl::RangePoint p = nbl::InterpolateRange(*table, mid);
    if (!Within(p.velocityFps, rows[i - 1].velocityFps, rows[i].velocityFps) ||
        !Within(p.fall, rows[i - 1].fall, rows[i].fall)) {
      Fail("a point interpolated outside its rows", text);
    }
  }
  // The zone of a bare 8-inch shell against a 6-inch belt and a 3-inch deck.
  if (rows.size() > 6) return 0;
  nbl::ZoneSetup setup;
  nbl::SetColumn(setup.shell, "D", 8.0);
  nbl::SetColumn(setup.shell, "WT", 260.0);
  setup.belt.T = 6;
  setup.deck.T = 3;
  const std::optional<nbl::Zone> zone = nbl::ComputeZone(setup, *table, error);
  if (!zone) return 0;  // a refused entry, named in `error`
  if (zone->rows.size() != rows.size()) Fail("a zone row missing", text);
  for (const std::optional<double>& edge : {zone->inner, zone->outer}) {
    if (edge && !Within(*edge, rows.front().range, rows.back().range)) {
      Fail("an edge outside the table", text);
    }
  }
  return 0;
}
