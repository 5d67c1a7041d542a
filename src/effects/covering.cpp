#include "effects/covering.h"
namespace nbl {
void AssessCoveringLoss(const RunInputs&, RunResults&) {}  // placeholder
}  // namespace nbl
