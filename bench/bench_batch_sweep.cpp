// The batch program's work for a sweep of one million cases: 1000 plate
// thicknesses (0.01 to 10 inches) by 1000 obliquities (0 to 79.92 degrees)
// over the start-up case, every case judged, computed and written in full
// (to /dev/null). One iteration is the whole million.
//
// BM_SweepMillionCasesCsv: CSV on one thread (the figure to compare with an
// earlier build). BM_SweepMillionCasesCsvJobs/N: CSV on N threads, for the
// scaling with the cores. BM_SweepMillionCasesJson, ...Jsonl: the other
// forms on one thread, against the CSV figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "batch/batch.h"
#include "cases/sweep.h"

namespace nbl {
namespace {

void Sweep(benchmark::State& state, TableFormat format, unsigned jobs) {
  BatchOptions options;
  options.format = format;
  options.jobs = jobs;
  std::string error;
  for (const char* definition : {"T=0.01:10:0.01", "OB=0:79.92:0.08"}) {
    const std::optional<nbl::Sweep> sweep = ParseSweep(definition, error);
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

void BM_SweepMillionCasesCsv(benchmark::State& state) { Sweep(state, TableFormat::Csv, 1); }
BENCHMARK(BM_SweepMillionCasesCsv)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_SweepMillionCasesJson(benchmark::State& state) { Sweep(state, TableFormat::Json, 1); }
BENCHMARK(BM_SweepMillionCasesJson)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_SweepMillionCasesJsonl(benchmark::State& state) { Sweep(state, TableFormat::Jsonl, 1); }
BENCHMARK(BM_SweepMillionCasesJsonl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_SweepMillionCasesCsvJobs(benchmark::State& state) {
  Sweep(state, TableFormat::Csv, static_cast<unsigned>(state.range(0)));
}
// 1, 2, 4, 8 ... threads up to the machine's cores, and the cores.
void JobCounts(benchmark::internal::Benchmark* b) {
  const long long cores = std::max(1u, std::thread::hardware_concurrency());
  for (long long n = 1; n < cores; n *= 2) b->Arg(n);
  b->Arg(cores);
}
BENCHMARK(BM_SweepMillionCasesCsvJobs)
    ->Apply(JobCounts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
}  // namespace nbl
