#include "model/size_and_obliquity.h"

#include <cmath>

#include "numeric/ext_math.h"
#include "numeric/numeric.h"

namespace nbl {

void DeriveSizeQuantities(const RunInputs& in, RunResults& res) {
  // The cube is taken with the general power operation.
  res.WD3 = Store(in.WT / Power(in.D, 3.0L));
  res.DSCALE = Store(static_cast<ext>(in.D) / 3.0f);
  // The base is formed from the stored DSCALE.
  res.SIZEFAC = Store(Power(1.0L - Log(res.DSCALE) * 0.04f, 0.5L));
}

void DeriveObliquityQuantities(const RunInputs& in, RunResults& res) {
  res.OBRAD = Store(static_cast<ext>(in.OB) * kPi / 180.0);
  res.COSOB = Store(Cos(res.OBRAD));
  res.COS2OB = Store(Power(res.COSOB, 2.0L));
  res.TDRAW = Store(static_cast<ext>(in.T) / in.D);
}

}  // namespace nbl
