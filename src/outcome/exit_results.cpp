// Kinetic-energy density at the true NBL, energy NBL above 45 degrees, exit
// angle, deflection and remaining velocity of the penetrator.
#include "outcome/exit_results.h"

#include <cmath>

#include "numeric/numeric.h"
#include "numeric/ext_math.h"

namespace nbl {

namespace {

// 1/64.372: foot-pounds from pounds and (ft/s)^2 with 2g = 64.372 ft/s^2,
// held as the float nearest to the quotient.
constexpr float kEnergyConstant = static_cast<float>(1.0L / 64.372L);

// v ^ 2. The square of a float is exact in extended precision, so this is
// the power operation's result for the exponent 2.
ext Square(ext v) { return v * v; }

}  // namespace

bool HasEnergyNbl(const RunResults& res) {
  return res.trueNblDefined && (res.PENMODE == -1 || res.PENMODE == -2);
}

bool HasExitResults(const RunInputs& in, const RunResults& res) {
  return res.trueNblDefined && in.V >= res.TN && res.PENMODE != 1;
}

namespace {

// Sets EX, EXRAW, DEF, DEFRAW, DEFRAD, VR and VRRAW to 0; done in every run
// before any of them is computed.
void ClearExitResults(RunResults& res) {
  res.EX = 0;
  res.EXRAW = 0;
  res.DEF = 0;
  res.DEFRAW = 0;
  res.DEFRAD = 0;
  res.VR = 0;
  res.VRRAW = 0;
}

}  // namespace

void ComputeKeDensity(const RunInputs& in, RunResults& res) {
  if (!res.trueNblDefined) {
    res.KEDENS = 0;
    res.KEDENSNORM = 0;
    return;
  }
  // Kinetic energy at the true NBL over the volume of the normal hole (a
  // cylinder of the projectile's diameter through the plate), as one
  // quotient in extended precision, stored once.
  const ext numerator = Square(res.TNRAW) * kEnergyConstant * in.WT;
  const ext denominator = Square(static_cast<ext>(in.D) / 2.0f) * in.T * kPi;
  res.KEDENS = Store(numerator / denominator);
  res.KEDENSNORM = Store(static_cast<ext>(res.KEDENS) * res.COS2OB);
}

namespace {

// sin(OBRAD) in extended precision, taken at most once in a run: the energy
// NBL and the exit angle both use it.
class ObliquitySine {
 public:
  explicit ObliquitySine(const RunResults& res) : res_(res) {}
  ext operator()() {
    if (!taken_) {
      value_ = Sin(static_cast<ext>(res_.OBRAD));
      taken_ = true;
    }
    return value_;
  }

 private:
  const RunResults& res_;
  bool taken_ = false;
  ext value_ = 0;
};

void EnergyNbl(const RunInputs& in, RunResults& res, ObliquitySine& sinOb) {
  res.ENBLRAW = res.TNRAW;
  res.ENBL = res.TN;
  res.ENBLTN = 0;
  if (!HasEnergyNbl(res)) return;
  // Nose-first above 45 degrees: the NBL from the energy needed to make the
  // hole, ignoring glancing. c = (OB / 45) / sin(2 OB) exceeds 1 here, so
  // k = SQR(2c - 1) / c is below 1.
  const float a = Store((static_cast<ext>(in.OB) - 45.0f) / 45.0f + 1.0f);
  const float b = Store(sinOb() * 2.0f * res.COSOB);
  const float c = Store(static_cast<ext>(a) / b);
  const float k = Store(std::sqrt(2.0f * static_cast<ext>(c) - 1.0f) / c);
  res.ENBLRAW = Store(static_cast<ext>(k) * res.TNRAW);
  res.ENBL = whole(res.ENBLRAW);
  res.ENBLTN = round4(static_cast<ext>(res.ENBL) / res.TN);
}

void ExitAngle(const RunInputs& in, RunResults& res, ObliquitySine& sinOb) {
  if (!res.trueNblDefined) return;  // no NBL to reckon from; results stay 0
  if (in.OB <= 0.005f) {
    // Normal impact: the projectile leaves along the plate normal.
    res.EXRAW = 0;
    res.EX = 0;
    res.DEFRAW = in.OB;
    res.DEFRAD = Store(static_cast<ext>(in.OB) / kDegreesPerRadian);
    res.DEF = 0;
    return;
  }
  // x: striking velocity over the NBL used, at least 1.
  float x = Store(static_cast<ext>(in.V) / res.ENBLRAW);
  if (x < 1.0f) x = 1.0f;
  const float x2m1 = Store(Square(x) - 1.0f);
  const float y = Store(Square(x) + std::sqrt(static_cast<ext>(x2m1)) * x);
  const float s = Store(sinOb() * res.COSOB);
  const float q = Store(static_cast<ext>(s) / y);
  float w = Store(1.0L - 4.0f * Square(q));
  // At 45 degrees and x = 1, w is 0 in exact arithmetic; rounding must not
  // push the square root's argument below 0.
  if (w < 0.0f) w = 0.0f;
  // z = tan(DEF), the smaller root of q z^2 - z + q = 0.
  const float z = Store((1.0L - std::sqrt(static_cast<ext>(w))) / (static_cast<ext>(q) * 2.0f));
  res.DEFRAW = Store(Atan(static_cast<ext>(z)) * kDegreesPerRadian);
  res.DEFRAD = Store(static_cast<ext>(res.DEFRAW) / kDegreesPerRadian);
  res.DEF = round1(res.DEFRAW);
  res.EXRAW = Store(static_cast<ext>(in.OB) - res.DEFRAW);
  res.EX = round1(res.EXRAW);
}

}  // namespace

void ComputeEnergyNbl(const RunInputs& in, RunResults& res) {
  ObliquitySine sinOb(res);
  EnergyNbl(in, res, sinOb);
}

void ComputeExitAngle(const RunInputs& in, RunResults& res) {
  ObliquitySine sinOb(res);
  ExitAngle(in, res, sinOb);
}

namespace {

// After ComputeExitAngle, under the same condition: reads V, ENBLRAW, PENWT,
// WT, DEFRAD; writes VRRAW, VR (ft/s) and lowers ENBLRAW to V if above it.
void ComputeRemainingVelocity(const RunInputs& in, RunResults& res) {
  if (!res.trueNblDefined) return;  // results stay 0
  // V equals TN while the unrounded NBL used is up to half a ft/s higher:
  // the penetrator then just gets through, with nothing left.
  if (in.V < res.ENBLRAW) res.ENBLRAW = in.V;
  const float e = Store(Square(in.V) - Square(res.ENBLRAW));
  // Only the penetrator carries the surplus energy; coverings lost on the
  // plate face take none of it.
  const float f = Store(static_cast<ext>(e) * res.PENWT / in.WT);
  res.VRRAW = Store(Cos(static_cast<ext>(res.DEFRAD)) * std::sqrt(static_cast<ext>(f)));
  res.VR = whole(res.VRRAW);
}

}  // namespace

void ComputeOutcomeFigures(const RunInputs& in, RunResults& res) {
  ClearExitResults(res);
  ComputeKeDensity(in, res);
  ObliquitySine sinOb(res);
  EnergyNbl(in, res, sinOb);
  if (HasExitResults(in, res)) {
    ExitAngle(in, res, sinOb);
    ComputeRemainingVelocity(in, res);
  }
}

}  // namespace nbl
