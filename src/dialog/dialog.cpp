// The entry dialog of one run, in the order of asking: projectile, plate,
// obliquity, nose coverings, outside NBL, striking velocity.
#include "dialog/dialog.h"

#include "dialog/dialog_steps.h"

namespace nbl {

void RunEntryDialog(Console& con, RunInputs& in, RunResults& res) {
  EnterProjectile(con, in, res);
  EnterPlateThickness(con, in, res);
  EnterQuality(con, in);
  EnterElongation(con, in);
  EnterObliquity(con, in, res);
  EnterCoverings(con, in, res);
  EnterOutsideNbl(con, in);
  EnterVelocity(con, in);
}

}  // namespace nbl
