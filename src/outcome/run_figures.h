// Figures of the report that are computed, not just printed: the cap edge
// drop the run uses and the effect percentages of the effect line. Pure
// functions, so that any front end can reproduce the report's figures.
#pragma once

#include "records/run_results.h"
#include "records/run_inputs.h"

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

// What became of a nose covering on the plate, as the report words it.
enum class CoveringFate {
  None,       // no such covering in this run
  Attached,   // stays on the nose and penetrates
  Separated,  // a hood off the nose from 0.0805 caliber, still penetrating
  Decapped,   // a cap knocked off the nose, still penetrating
  Destroyed,  // a windscreen or hood lost on the plate face
  Shattered,  // a cap shattered on the plate face
};

// Windscreen: destroyed when the covering loss says so, else attached.
CoveringFate WindscreenFate(const RunInputs& in, const RunResults& res);

// Hood: destroyed (from 0.1 caliber, by the covering loss), else separated
// when TD is at least 0.0805 caliber, else attached.
CoveringFate HoodFate(const RunInputs& in, const RunResults& res);

// AP cap: shattered, else decapped, else attached.
CoveringFate CapFate(const RunInputs& in, const RunResults& res);

}  // namespace nbl
