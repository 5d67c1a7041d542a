// Energy density, energy NBL, exit angle and remaining velocity.
#pragma once

#include "driver/run_results.h"
#include "entry/run_inputs.h"

namespace nbl {

// Writes KEDENS, KEDENSNORM (ft-lbs per cubic inch).
void ComputeKeDensity(const RunInputs& in, RunResults& res);
// Writes ENBLRAW, ENBL and, for PENMODE -1 or -2, ENBLTN.
void ComputeEnergyNbl(const RunInputs& in, RunResults& res);
// Writes EXRAW, EX, DEFRAW, DEFRAD, DEF (degrees; DEFRAD radians).
void ComputeExitAngle(const RunInputs& in, RunResults& res);
// Writes VRRAW, VR (ft/s); may lower ENBLRAW to V.
void ComputeRemainingVelocity(const RunInputs& in, RunResults& res);

}  // namespace nbl
