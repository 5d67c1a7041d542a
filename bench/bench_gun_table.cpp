// A gun's range table by exterior ballistics: one flight, a 40-row table
// (every 1000 yd from 0 to 39,000 yd, with the search for the greatest
// range), and the form factor fitted to one row and to eight, for the UK
// 16-inch APC Mark IB at 2525 ft/s. The target: the 40-row table in under
// 50 ms of CPU on one core, so that a zone over a grid of form factors or
// velocities stays interactive.
#include <benchmark/benchmark.h>

#include "guns/gun_table.h"

namespace nbl {
namespace {

const Gun kGun{16, 2048, 2525, 1.0211};

void BM_OneFlight(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FireAt(kGun, 30));
}
BENCHMARK(BM_OneFlight)->Unit(benchmark::kMicrosecond);

void BM_RangeTable40Rows(benchmark::State& state) {
  const std::vector<double> ranges = RangeSteps(0, 39000, 1000);
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(ComputeGunTable(kGun, ranges, error));
}
BENCHMARK(BM_RangeTable40Rows)->Unit(benchmark::kMillisecond);

void BM_FitFormFactor(benchmark::State& state) {
  const std::vector<PublishedRow> one{{20000, 1606}};
  const std::vector<PublishedRow> all{{5000, 2248},  {10000, 1996}, {15000, 1778}, {20000, 1606},
                                      {25000, 1486}, {30000, 1431}, {35000, 1453}, {37500, 1503}};
  const std::vector<PublishedRow>& rows = state.range(0) == 1 ? one : all;
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(FitFormFactor(kGun, rows, error));
}
BENCHMARK(BM_FitFormFactor)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nbl
