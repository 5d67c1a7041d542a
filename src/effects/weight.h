// Penetrator weight after coverings are lost on the plate face.
#pragma once

#include "numeric/numeric.h"

namespace nbl {

// round3w: the projectile weight WT (pounds) less p percent of it, rounded to
// 3 decimals. (1 - p/100) x 1000 x WT + 0.5 is formed in that order and stored
// as a float before the floor; p is passed unstored (a sum of percentages
// stays extended). Returns pounds.
inline float Round3Weight(ext p, float WT) {
  const float s = Store((1.0L - p / 100.0f) * 1000.0f * WT + 0.5f);
  return Store(static_cast<ext>(INT(s)) / 1000.0f);
}

}  // namespace nbl
