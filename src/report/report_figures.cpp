#include "report/report_figures.h"

#include "driver/numeric.h"

namespace nbl {

float EdgeUsed(const RunInputs& in, const RunResults& res) {
  if (!(in.CAPPCT > 0.0f && in.EDGEON == 1.0f)) return res.EDGEUSED;
  return res.EDGEHIT == 1.0f ? round3(in.EDGEDROP) : 0.0f;
}

float EffectPercent(float e) {
  if (!(e > 0.0f)) return 0.0f;
  const float s = Store(static_cast<ext>(e) * 10000.0f + 0.5f);
  return Store(static_cast<ext>(INT(s)) / 100.0f);
}

float EffectTotal(const RunResults& res) {
  return Store(static_cast<ext>(EffectPercent(res.WSEFF)) + EffectPercent(res.HOODEFF) +
               EffectPercent(res.CAPEFF) + res.EDGEUSED);
}

}  // namespace nbl
