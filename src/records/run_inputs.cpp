#include "records/run_inputs.h"

#include "records/run_results.h"

namespace nbl {

void SetDefaults(RunInputs& in, RunResults& res) {
  in = RunInputs{};
  in.D = 3;
  in.WT = 15;
  in.T = 3;
  in.QUAL = 1;
  in.PE = 25;
  in.OB = 0;
  in.WSPCT = 0;
  in.WSMULT = 1;
  in.HOODPCT = 0;
  in.CAPPCT = 0;
  in.CAPNUM = 0;
  in.SOFTCAP = 0;
  in.CAPMULT = 0.6f;
  in.TDECAP = 0.0805f;
  in.SHATMULT = 1;
  in.TSHAT0 = 0.66f;
  in.INTACTON = 0;
  in.INTMULT = 1;
  in.EDGEON = 0;
  in.EDGEDROP = -12;
  in.EDGETMULT = 1;
  in.USERNBL = 0;
  in.V = 1500;

  res.CAPBASEPCT = 20;
  res.DECAPPED = 0;
  res.EDGEHIT = 0;
  res.CAPSHATTERED = 0;
}

void ResetCapEntries(RunInputs& in, RunResults& res) {
  in.CAPPCT = 0;
  in.SOFTCAP = 0;
  in.CAPNUM = 0;
  in.CAPMULT = 0.6f;
  in.INTMULT = 1;
  res.EDGEHIT = 0;
  res.DECAPPED = 0;
  in.EDGETMULT = 1;
  in.SHATMULT = 1;
  res.TSHATOB = 0;
  in.TSHAT0 = 0.66f;
  in.EDGEDROP = -12;
  in.EDGEON = 1;
  in.TDECAP = 0.0805f;
  res.CAPSHATTERED = 0;
  res.EDGEUSED = 0;
  res.CAPBASEPCT = CAP1BASEPCT;
}

}  // namespace nbl
