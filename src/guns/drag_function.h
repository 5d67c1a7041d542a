// The drag function: a reference projectile's drag coefficient against Mach
// number, which a shell's form factor scales (the shell's drag coefficient
// is the form factor times the reference's at the same Mach number).
#pragma once

#include <string_view>

namespace nbl {

// The name of the drag function and where its figures come from.
extern const std::string_view kDragFunctionName;
extern const std::string_view kDragFunctionSource;

// The reference drag coefficient at a Mach number: linear between the
// table's points, its end values beyond them.
double ReferenceDragCoefficient(double mach);

}  // namespace nbl
