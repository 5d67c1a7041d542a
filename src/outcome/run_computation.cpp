// The computation stage of one run.
#include "outcome/run_computation.h"

#include "effects/cap.h"
#include "effects/covering.h"
#include "model/baseline.h"
#include "outcome/exit_results.h"
#include "outcome/run_figures.h"
#include "outcome/true_nbl.h"

namespace nbl {

bool ComputesNoseFirstNbl(const RunInputs& in) { return in.USERNBL <= 0; }

void ComputeRun(RunInputs& in, const ModelTables& tables, RunResults& res) {
  ComputeRun(in, tables, res, nullptr);
}

void ComputeRun(RunInputs& in, const ModelTables& tables, RunResults& res, BaselineMemo* memo) {
  AssessCoveringLoss(in, res);
  if (memo != nullptr) {
    ComputeBaselineNbl(in, tables, res, *memo);
  } else {
    ComputeBaselineNbl(in, tables, res);
  }
  // An undamaged windscreen on a very thin plate becomes the nose: no
  // covering effect of any kind, and the cap step (with its reset of the
  // cap entries) does not run.
  if (ComputeCoveringEffects(in, tables, res) == CoveringOutcome::Ordinary) {
    ComputeCapEffects(in, tables, res);
  }
  ComputeTrueNbl(in, res);
  if (ComputesNoseFirstNbl(in)) ComputeNoseFirstNbl(in, tables, res);
  ClassifyPenetration(in, res);
  DecideVerdict(in, res);
  ComputeOutcomeFigures(in, res);
  res.EDGEUSED = EdgeUsed(in, res);
}

}  // namespace nbl
