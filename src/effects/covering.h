// Windscreen and hood effects, and which coverings are lost on the plate face.
#pragma once

#include <array>

#include "records/run_results.h"
#include "records/run_inputs.h"
#include "model/model_tables.h"

namespace nbl {

// What ComputeCoveringEffects found: the ordinary case, or a windscreen left
// undamaged on a very thin plate (no covering effect of any kind; the cap
// step is skipped).
enum class CoveringOutcome { Ordinary, UndamagedWindscreen };

using CoveringGrid = std::array<std::array<float, 17>, 17>;

// After the last entry: writes PENWT, HOODDESTROYED, WSDESTROYED.
void AssessCoveringLoss(const RunInputs& in, RunResults& res);

// After the baseline NBL: writes HOODEFF, WSEFF, the lookup steps, and clears
// CAPEFF and CAPSHATTERED. In the undamaged-windscreen case it also resets
// PENWT, the loss flags, EDGEHIT, DECAPPED and EDGEUSED.
CoveringOutcome ComputeCoveringEffects(const RunInputs& in, const ModelTables& tables,
                                       RunResults& res);

}  // namespace nbl
