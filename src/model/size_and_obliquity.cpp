#include "model/size_and_obliquity.h"

#include <cmath>
#include <cstring>
#include <utility>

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

void DeriveSizeQuantities(const RunInputs& in, RunResults& res, SizeMemo& memo) {
  if (!memo.valid || !SameBits(memo.D, in.D) || !SameBits(memo.WT, in.WT)) {
    DeriveSizeQuantities(in, res);
    memo = {true, in.D, in.WT, res.WD3, res.DSCALE, res.SIZEFAC};
    return;
  }
  res.WD3 = memo.WD3;
  res.DSCALE = memo.DSCALE;
  res.SIZEFAC = memo.SIZEFAC;
}

void DeriveObliquityQuantities(const RunInputs& in, RunResults& res) {
  res.OBRAD = Store(static_cast<ext>(in.OB) * kPi / 180.0);
  res.COSOB = Store(Cos(res.OBRAD));
  res.COS2OB = Store(Power(res.COSOB, 2.0L));
  res.TDRAW = Store(static_cast<ext>(in.T) / in.D);
}

void DeriveObliquityQuantities(const RunInputs& in, RunResults& res, ObliquityMemo& memo) {
  if (memo.kept.empty()) {
    // A few cases derive afresh: a run of one case makes no room.
    if (++memo.derived < ObliquityMemo::kFirstDerived) {
      DeriveObliquityQuantities(in, res);
      return;
    }
    memo.kept.resize(2 * ObliquityMemo::kSets);
  }
  std::uint32_t bits;
  std::memcpy(&bits, &in.OB, sizeof bits);
  // Two places per set, the one met last first; the set by every bit of the
  // obliquity (the floats of a sweep's steps differ in a few bits).
  std::uint32_t h = bits ^ (bits >> 16);
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  ObliquityMemo::Kept* set = &memo.kept[2 * (h % ObliquityMemo::kSets)];
  if (set[0].bits != bits) {
    if (set[1].bits != bits) {
      DeriveObliquityQuantities(in, res);
      set[1] = set[0];
      set[0] = {bits, res.OBRAD, res.COSOB, res.COS2OB};
      return;
    }
    std::swap(set[0], set[1]);
  }
  res.OBRAD = set[0].OBRAD;
  res.COSOB = set[0].COSOB;
  res.COS2OB = set[0].COS2OB;
  res.TDRAW = Store(static_cast<ext>(in.T) / in.D);
}

}  // namespace nbl
