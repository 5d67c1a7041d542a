// A run's records as the entry dialog leaves them, for the tests of the
// computation: entered through the dialog's order of asking, from the
// start-up values, with the tables.
#pragma once

#include <gtest/gtest.h>

#include "entry/case_entries.h"
#include "entry/plate_and_cap_values.h"
#include "entry/entry_rules.h"
#include "model/size_and_obliquity.h"
#include "model/model_tables.h"
#include "numeric/numeric.h"
#include "records/run_inputs.h"
#include "records/run_results.h"

namespace nbl {

struct RunRecords {
  RunInputs in;
  RunResults res;
  ModelTables tables;

  // Start-up values, ENTER at every prompt: 3-inch, 15-pound shot against
  // 3 inches of plate at normal, no coverings.
  RunRecords() {
    SetDefaults(in, res);
    LoadModelTables(tables);
    const CaseEntry entered = EnterCase({}, in, res);
    EXPECT_FALSE(entered.error.has_value());
  }

  // A plate of exactly td calibers at ob degrees (T = td x D stored, which
  // the thickness prompt, rounding T to 3 decimals, may not give), with TD,
  // the obliquity (80 becoming 79.9999) and the quantities derived from them
  // as the dialog derives them.
  void Plate(float td, float ob) {
    in.T = Store(static_cast<ext>(td) * in.D);
    in.OB = ob;
    res.TD = PlateCalibers(in.T, in.D);
    DeriveSizeQuantities(in, res);
    SettleObliquity(in, res);
  }
};

}  // namespace nbl
