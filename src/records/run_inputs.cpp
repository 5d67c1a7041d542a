#include "records/run_inputs.h"

#include "records/run_results.h"

namespace nbl {

void SetDefaults(RunInputs& in, RunResults& res) {
  in = kStartUpInputs;
  res.CAPBASEPCT = CAP1BASEPCT;
  res.DECAPPED = 0;
  res.EDGEHIT = 0;
  res.CAPSHATTERED = 0;
}

void ResetCapEntries(RunInputs& in, RunResults& res) {
  constexpr const RunInputs& start = kStartUpInputs;
  in.CAPPCT = start.CAPPCT;
  in.SOFTCAP = start.SOFTCAP;
  in.CAPNUM = start.CAPNUM;
  in.CAPMULT = start.CAPMULT;
  in.INTMULT = start.INTMULT;
  res.EDGEHIT = 0;
  res.DECAPPED = 0;
  in.EDGETMULT = start.EDGETMULT;
  in.SHATMULT = start.SHATMULT;
  res.TSHATOB = 0;
  in.TSHAT0 = start.TSHAT0;
  in.EDGEDROP = start.EDGEDROP;
  in.EDGEON = 1;  // unlike at start-up: the next cap may have the edge effect
  in.TDECAP = start.TDECAP;
  res.CAPSHATTERED = 0;
  res.EDGEUSED = 0;
  res.CAPBASEPCT = CAP1BASEPCT;
}

}  // namespace nbl
