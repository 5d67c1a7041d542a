#include "cases/solve.h"

#include <cmath>

#include "entry/plate_and_cap_values.h"
#include "entry/number_prompt.h"
#include "entry/prompts.h"

namespace nbl {

namespace {

// Thickness k of the grid, inches.
double GridThickness(long long k) { return static_cast<double>(k) * 0.001; }

bool LegalThickness(long long k, const RunInputs& in) {
  return JudgeEntry(kThicknessPrompt, GridThickness(k), in).legal;
}

}  // namespace

SolvedCase SolveThickness(CaseInputs c, bool scan, EntryMemo* memo) {
  EntryMemo own;
  EntryMemo& kept = memo != nullptr ? *memo : own;
  // The case with its thickness kept: every other entry judged, and D as used.
  c.T.reset();
  SolvedCase solved;
  RunCase(c, kept, solved.result);
  if (solved.result.error) return solved;
  const RunInputs& in = solved.result.in;

  // The legal grid: TD rounds to at least 0.001, so T is at least about
  // 0.0005 D, and to at most 6, so T is at most about 6.0005 D.
  long long low =
      std::max(0LL, static_cast<long long>(std::floor(500.0 * MinPlateThickness(in.D))) - 1);
  while (!LegalThickness(low, in)) ++low;
  long long high = static_cast<long long>(std::ceil(1000.0 * 1.0001 * MaxPlateThickness(in.D))) + 1;
  while (!LegalThickness(high, in)) --high;

  const auto run = [&c, &kept](long long k) {
    c.T = GridThickness(k);
    CaseResult r;
    RunCase(c, kept, r);
    return r;
  };
  CaseResult thickest = run(high);
  if (Penetrates(thickest)) return {SolveKind::Thickest, std::move(thickest)};
  CaseResult thinnest = run(low);
  if (!Penetrates(thinnest)) return {SolveKind::None, std::move(thinnest)};

  const long long top = high;
  CaseResult found = std::move(thinnest);
  while (high - low > 1) {
    const long long mid = low + (high - low) / 2;
    CaseResult r = run(mid);
    if (Penetrates(r)) {
      low = mid;
      found = std::move(r);
    } else {
      high = mid;
    }
  }
  if (scan) {
    // Every plate from `top` down to `low` + 1 not yet known to be penetrated
    // is tried; the first penetrated one is a boundary too (the one above it
    // was tried and is not), and the thickest.
    for (long long k = top - 1; k > low; --k) {
      CaseResult r = run(k);
      if (Penetrates(r)) return {SolveKind::Boundary, std::move(r)};
    }
  }
  return {SolveKind::Boundary, std::move(found)};
}

}  // namespace nbl
