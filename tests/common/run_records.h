// A run's records as the entry dialog leaves them, for the tests of the
// computation: the start-up values, the tables, and a plate at an obliquity.
#pragma once

#include "numeric/numeric.h"
#include "records/run_results.h"
#include "records/run_inputs.h"
#include "model/baseline.h"
#include "model/model_tables.h"

namespace nbl {

struct RunRecords {
  RunInputs in;
  RunResults res;
  ModelTables tables;

  // Start-up values: 3-inch, 15-pound shot, no coverings.
  RunRecords() {
    SetDefaults(in, res);
    LoadModelTables(tables);
  }

  // A plate of td calibers at ob degrees: T = td x D, TD the stored T / D
  // rounded to 3 decimals, and the obliquity quantities derived.
  void Plate(float td, float ob) {
    in.T = Store(static_cast<ext>(td) * in.D);
    res.TD = round3(Store(static_cast<ext>(in.T) / in.D));
    in.OB = ob;
    DeriveSizeQuantities(in, res);
    DeriveObliquityQuantities(in, res);
  }
};

}  // namespace nbl
