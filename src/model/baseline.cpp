#include "model/baseline.h"
namespace nbl {
void ComputeBaselineNbl(const RunInputs&, const ModelTables&, RunResults&) {}  // placeholder
}  // namespace nbl
