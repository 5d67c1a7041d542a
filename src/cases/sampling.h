// Many runs of one case with its entries drawn from spreads: the samples of
// a case and what they gave, the share of each verdict and the quantiles of
// TN and VR, and the striking velocity at which a chosen share of them
// penetrates.
//
// Sample s of case c draws column k from the uniform number of the counter
// (seed, c, s, k) (UniformDraw), so that the figures of a case depend only on
// the seed, the case's number and its entries: not on the thread that ran a
// sample, nor on how the samples were shared out. A sample whose entries the
// model refuses (a value drawn outside its column's legal entries) is
// refused and counted: the spreads are truncated to the legal entries. A
// velocity drawn is taken to the nearest whole ft/s, as the velocity prompts
// take whole numbers only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cases/case_run.h"
#include "cases/spread.h"
#include "cases/table_case.h"
#include "cases/units.h"

namespace nbl {

// The most samples of one case.
inline constexpr long long kMaxSamples = 1000000000LL;

struct SamplingOptions {
  std::vector<Spread> spreads;  // at most one per column
  long long samples = 1000;     // per case, from 1 to kMaxSamples
  std::uint64_t seed = 1;
  // --solve V: the shares of samples penetrating whose striking velocity is
  // found (each above 0 and below 1).
  std::vector<double> probabilities;
  bool SolvesVelocity() const { return !probabilities.empty(); }
};

// The case whose samples are drawn: its number in the output, its entries in
// the model's units and its own values in the table's units (the grid point
// of the sweeps in place), against which relative spreads are taken.
struct SampleCase {
  long long caseNumber = 0;
  CaseInputs inputs;
  TableCase values;
};

// What some samples of one case gave.
struct SampleTally {
  long long drawn = 0;
  long long refused = 0;
  std::array<long long, 4> verdicts{};  // by PenetrationVerdict
  std::vector<float> TN;                // of every sample run
  std::vector<float> VR;                // of the samples with exit results
  // With --solve V: by sample run, the lowest whole striking velocity (ft/s,
  // the case's own value before the spread) at which it penetrates; infinite
  // when it does not at the largest, 3500 ft/s.
  std::vector<float> penetratingVelocity;

  void Clear();
  // Adds another tally of the same case.
  void Merge(const SampleTally& other);
};

// Runs samples, one thread's share (its judgements of entries kept between
// cases, as RunCase's memo keeps them).
class CaseSampler {
 public:
  CaseSampler(const SamplingOptions& options, Units units) : options_(options), units_(units) {}
  // The samples [first, end) (from 0) of the case, added to `tally`.
  void Run(const SampleCase& c, long long first, long long end, SampleTally& tally);

 private:
  // The case with sample s's draws, the case's own velocity `ownV` (model
  // units) in place of its own.
  void Draw(const SampleCase& c, long long s, double ownV);
  bool Penetrates(const SampleCase& c, long long s, double ownV);

  const SamplingOptions& options_;
  Units units_;
  CaseInputs work_;
  EntryMemo memo_;
  CaseResult result_;
};

// The figures of a case from the tally of all its samples (reordered).
struct ShareFigures {
  float share = 0;
  float low = 0;
  float high = 0;
};
struct ProbabilityFigures {
  long long samples = 0;  // run: drawn less refused
  long long refused = 0;
  // P_NOPEN, P_BASEFIRST, P_NOSEFIRST, P_ABOVEMAX, P_PEN
  std::array<ShareFigures, 5> shares{};
  bool hasTN = false;
  std::array<float, 3> TN{};  // 5, 50, 95 %
  bool hasVR = false;
  std::array<float, 3> VR{};
  // By probability: the velocity and its interval (ft/s); none where no
  // velocity up to the largest gives that share, or (the low end) where any
  // velocity does within the interval.
  struct Velocity {
    std::optional<float> value, low, high;
  };
  std::vector<Velocity> velocities;
};

// The quantile percents of TN and VR.
inline constexpr std::array<int, 3> kQuantilePercents = {5, 50, 95};

ProbabilityFigures Summarize(SampleTally& tally, const std::vector<double>& probabilities);

}  // namespace nbl
