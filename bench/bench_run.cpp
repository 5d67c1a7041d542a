// One run's whole computation after the entry dialog: covering loss,
// baseline NBL, covering and cap effects, true and nose-first NBL, verdict,
// energy density, energy NBL, exit angle and remaining velocity. A few runs
// with caps and coverings, taken in turn.
#include <benchmark/benchmark.h>

#include <array>

#include "numeric/numeric.h"
#include "records/run_results.h"
#include "effects/covering.h"
#include "records/run_inputs.h"
#include "model/baseline.h"
#include "model/model_tables.h"
#include "outcome/run_computation.h"

namespace nbl {
namespace {

struct Records {
  RunInputs in;
  RunResults res;
};

struct Setup {
  float T, OB, V;
  float WSPCT, HOODPCT, CAPPCT, CAPNUM;
  float INTACTON, TSHATOB, EDGEHIT;
};

// The records as the entry dialog leaves them for this setup (3-inch,
// 15-pound shot).
Records Prepare(const Setup& s) {
  Records r;
  SetDefaults(r.in, r.res);
  r.in.T = s.T;
  r.in.OB = s.OB;
  r.in.V = s.V;
  r.in.WSPCT = s.WSPCT;
  r.in.HOODPCT = s.HOODPCT;
  r.in.CAPPCT = s.CAPPCT;
  r.in.CAPNUM = s.CAPNUM;
  r.in.INTACTON = s.INTACTON;
  r.res.CAPBASEPCT = s.CAPNUM == 2 ? CAP2BASEPCT : CAP1BASEPCT;
  r.res.TD = round3(Store(static_cast<ext>(r.in.T) / r.in.D));
  DeriveSizeQuantities(r.in, r.res);
  DeriveObliquityQuantities(r.in, r.res);
  r.res.TSHATOB = s.TSHATOB;
  r.res.DECAPPED = (r.res.TD >= r.in.TDECAP || r.res.TD >= s.TSHATOB) ? 1.0f : 0.0f;
  r.res.EDGEHIT = s.EDGEHIT;
  return r;
}

void BM_WholeRun(benchmark::State& state) {
  ModelTables tables;
  LoadModelTables(tables);
  const std::array<Records, 4> runs = {
      // Hard cap #1 and a windscreen, shattered at 30 degrees, penetrating.
      Prepare({1.5f, 30, 2000, 5.1f, 0, 20, 1, 1, 0.56f, 0}),
      // Cap #2 decapped with the intact and edge effects at 57.5 degrees.
      Prepare({0.6f, 57.5f, 2500, 0, 0, 13.9f, 2, 1, 0.445f, 1}),
      // Hood and windscreen on a thin plate in the base-first region.
      Prepare({0.3f, 70, 1500, 3, 5.2f, 0, 0, 0, 0, 0}),
      // Heavy cap #1 at 60 degrees: energy NBL, exit angle, remaining velocity.
      Prepare({3.6f, 60, 3500, 0, 0, 25, 1, 0, 0.42f, 1}),
  };
  std::size_t i = 0;
  Records r = runs[0];
  for (auto _ : state) {
    r = runs[i];
    i = (i + 1) & 3;
    AssessCoveringLoss(r.in, r.res);
    ComputeRun(r.in, tables, r.res);
    benchmark::DoNotOptimize(r.res.VR);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_WholeRun);

}  // namespace
}  // namespace nbl
