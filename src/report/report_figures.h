// Figures of the report that are computed, not just printed: the cap edge
// drop the run uses and the effect percentages of the effect line. Pure
// functions, so that any front end can reproduce the report's figures.
#pragma once

#include "driver/run_results.h"
#include "entry/run_inputs.h"

namespace nbl {

// EDGEUSED as the report leaves it, % NBL (negative or 0). With a cap and the
// edge effect allowed: round3(EDGEDROP) when the edge effect occurs, else 0.
// Otherwise the report does not touch it and the field keeps its value (0,
// as the dialog and the cap effects leave it).
float EdgeUsed(const RunInputs& in, const RunResults& res);

// pct(e): a fractional NBL change e turned into percent with 2 decimals,
// INT(10000 x e + 0.5) / 100 with the product plus 0.5 stored before the
// floor; 0 when e is 0 or negative.
float EffectPercent(float e);

// The effect line's total, percent: pct(WSEFF) + pct(HOODEFF) + pct(CAPEFF)
// + EDGEUSED, summed in this order and stored, then rounded to 3 decimals so
// that no float residue of the sum is shown. Reads EDGEUSED as the report
// leaves it, so set it from EdgeUsed first.
float EffectTotal(const RunResults& res);

}  // namespace nbl
