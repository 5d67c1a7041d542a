#include "cases/case_run.h"

#include <memory>

#include "model/model_tables.h"
#include "outcome/exit_results.h"
#include "outcome/run_computation.h"

namespace nbl {

namespace {

// The model's tables, filled once and only read afterwards.
const ModelTables& Tables() {
  static const ModelTables tables = [] {
    ModelTables t;
    LoadModelTables(t);
    return t;
  }();
  return tables;
}

// One case through the order of asking (judgements kept in `memo`, when
// given) and the computation.
void Run(const CaseInputs& c, EntryMemo* memo, CaseResult& r) {
  RunInputs& in = r.in;
  RunResults& res = r.res;
  SetDefaults(in, res);
  CaseEntry entered = EnterCase(c, in, res, memo);
  r.NOTCHED = entered.NOTCHED;
  r.asked = entered.asked;
  if (entered.error) {
    r.error = std::move(entered.error);
    return;
  }

  ComputeRun(in, Tables(), res, memo != nullptr ? &memo->baseline : nullptr);

  r.trueNblDefined = res.trueNblDefined;
  r.noseFirstNbl = r.trueNblDefined && ComputesNoseFirstNbl(in);
  r.energyNbl = HasEnergyNbl(res);
  r.exitResults = HasExitResults(in, res);
  r.windscreen = WindscreenFate(in, res);
  r.hood = HoodFate(in, res);
  r.cap = CapFate(in, res);
  r.effectTotal = EffectTotal(res);
}

}  // namespace

CaseResult RunCase(const CaseInputs& c) {
  CaseResult r;
  Run(c, nullptr, r);
  return r;
}

void RunCase(const CaseInputs& c, EntryMemo& memo, CaseResult& r) {
  // Made anew in its place: a fresh result assigned over it would be built
  // apart and then copied in, twice the bytes at every case.
  std::destroy_at(&r);
  std::construct_at(&r);
  Run(c, &memo, r);
}

bool Penetrates(const CaseResult& r) {
  return !r.error && (r.res.verdict == PenetrationVerdict::BaseFirst ||
                      r.res.verdict == PenetrationVerdict::NoseFirst);
}

}  // namespace nbl
