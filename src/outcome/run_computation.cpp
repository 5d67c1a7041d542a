#include "outcome/run_computation.h"
namespace nbl {
void ComputeRun(RunInputs&, const ModelTables&, RunResults&) {}  // placeholder
}  // namespace nbl
