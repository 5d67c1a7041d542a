#include "driver/numeric.h"

namespace nbl {

namespace {

// s = v x scale + 0.5, stored as a float; then floor(s) / scale, stored.
float RoundScaled(ext v, ext scale) {
  const float s = Store(v * scale + 0.5L);
  return Store(static_cast<ext>(INT(s)) / scale);
}

}  // namespace

float round2(ext v) { return RoundScaled(v, 100.0f); }
float round3(ext v) { return RoundScaled(v, 1000.0f); }
float round4(ext v) { return RoundScaled(v, 10000.0f); }
float round5(ext v) { return RoundScaled(v, 100000.0); }

float whole(ext v) { return INT(Store(v + 0.5L)); }

}  // namespace nbl
