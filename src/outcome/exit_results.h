// Energy density, energy NBL, exit angle and remaining velocity.
//
// When trueNblDefined is false (no positive true NBL) none of them is
// computed: KEDENS, KEDENSNORM, ENBLTN and the exit results hold 0,
// ENBLRAW = TNRAW and ENBL = TN.
#pragma once

#include "records/run_results.h"
#include "records/run_inputs.h"

namespace nbl {

// True when the run has an energy NBL: a true NBL and PENMODE -1 or -2
// (nose-first above 45 degrees).
bool HasEnergyNbl(const RunResults& res);

// True when the run has exit results: a true NBL, V >= TN, and PENMODE not 1
// (no exit results below the true NBL, nor in the base-first band, where the
// projectile tumbles).
bool HasExitResults(const RunInputs& in, const RunResults& res);

// Every run: reads TNRAW, WT, D, T, COS2OB; writes KEDENS, KEDENSNORM
// (ft-lbs per cubic inch).
void ComputeKeDensity(const RunInputs& in, RunResults& res);
// Writes ENBLRAW = TNRAW, ENBL = TN, ENBLTN = 0; then, for PENMODE -1 or -2,
// the energy NBL into ENBLRAW, ENBL (ft/s) and ENBLTN (4 decimals).
void ComputeEnergyNbl(const RunInputs& in, RunResults& res);
// Only when V >= TN and PENMODE is not 1: reads V, ENBLRAW, OB, OBRAD,
// COSOB; writes EXRAW, EX, DEFRAW, DEFRAD, DEF (degrees; DEFRAD radians).
void ComputeExitAngle(const RunInputs& in, RunResults& res);
// All of the above for one run, in order: clear, energy density, energy NBL,
// and the exit angle and remaining velocity for the cases that have them
// (V >= TN, PENMODE not 1, trueNblDefined).
void ComputeOutcomeFigures(const RunInputs& in, RunResults& res);

}  // namespace nbl
