// One run's whole computation after its last entry, in the model's order:
// the coverings lost on the plate face, baseline NBL, covering effects, cap
// effects (unless the windscreen stayed undamaged), true NBL, nose-first NBL
// (only without an outside NBL), mode, verdict, the energy and exit results
// of the cases that have them, and the cap edge drop used. Prints nothing.
//
// A true NBL of 0 or less (a huge negative edge drop, or a tiny outside NBL
// with a large drop), or one that is not finite, leaves trueNblDefined
// false. The run then has this safe outcome, with no division by TN:
//   meaningful: the inputs, the baseline (NBLM79), the covering and cap
//     results (PENWT, the flags, WSEFF, HOODEFF, CAPEFF), TNRAW and TN;
//   set but not meaningful: NF = TN and NFRAW = TNRAW (so PENMODE is 0 or -1,
//     never base-first), ENBLRAW = TNRAW, ENBL = TN;
//   0, to be shown as undefined: VTN, NFTN, KEDENS, KEDENSNORM, ENBLTN, EX,
//     EXRAW, DEF, DEFRAW, DEFRAD, VR, VRRAW;
//   verdict: NoCompletePenetration.
#pragma once

#include "records/run_results.h"
#include "records/run_inputs.h"
#include "model/baseline.h"
#include "model/model_tables.h"

namespace nbl {

// One run, one call, the same for every front end: reads the entries and
// the dialog's derived values (TD, TDRAW, OBRAD, COSOB, COS2OB, the size
// quantities, the cap values); writes every result of the run (covering loss,
// computation, EDGEUSED). May reset the cap entries of `in` (a run without a
// cap).
void ComputeRun(RunInputs& in, const ModelTables& tables, RunResults& res);
// The same, the baseline's band and power law kept in `memo` (one per
// thread) for the cases that share the plate and the projectile.
void ComputeRun(RunInputs& in, const ModelTables& tables, RunResults& res, BaselineMemo* memo);

// True when the run computes the nose-first NBL: only with the M79 model (no
// outside NBL, which has no base-first data).
bool ComputesNoseFirstNbl(const RunInputs& in);

}  // namespace nbl
