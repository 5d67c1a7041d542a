// The batch program's work for a sweep of one million cases written as CSV:
// 1000 plate thicknesses (0.01 to 10 inches) by 1000 obliquities (0 to
// 79.92 degrees) over the start-up case, every case judged, computed and
// written in full (to /dev/null). One iteration is the whole million.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "batch/batch.h"
#include "batch/sweep.h"

namespace nbl {
namespace {

void BM_SweepMillionCasesCsv(benchmark::State& state) {
  BatchOptions options;
  std::string error;
  for (const char* definition : {"T=0.01:10:0.01", "OB=0:79.92:0.08"}) {
    const std::optional<Sweep> sweep = ParseSweep(definition, error);
    if (!sweep) {
      state.SkipWithError(error.c_str());
      return;
    }
    options.sweeps.push_back(*sweep);
  }
  std::FILE* out = std::fopen("/dev/null", "wb");
  std::FILE* err = std::fopen("/dev/null", "wb");
  long long cases = 0;
  for (auto _ : state) {
    const int status = RunBatch(options, "", out, err);
    benchmark::DoNotOptimize(status);
    cases += options.sweeps[0].count * options.sweeps[1].count;
  }
  std::fclose(out);
  std::fclose(err);
  state.SetItemsProcessed(cases);
}
BENCHMARK(BM_SweepMillionCasesCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace nbl
