// The arithmetic of sampling: a counter-based random generator (one stream
// per case, sample and column, whatever thread runs them), the inverse of the
// normal distribution, the interval of a share and the quantile of samples.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace nbl {

// Philox4x32-10 (Salmon et al., "Parallel random numbers: as easy as 1, 2,
// 3", 2011): a keyed bijection of a 128-bit counter, so that any draw is
// computed on its own from the key and its counter.
std::array<std::uint32_t, 4> Philox4x32(std::array<std::uint32_t, 4> counter,
                                        std::array<std::uint32_t, 2> key);

// The uniform draw, from 0 to 1 with both ends excluded, of column `column`
// in sample `sample` of case `caseNumber`, with the seed `seed`.
double UniformDraw(std::uint64_t seed, std::uint64_t caseNumber, std::uint32_t sample,
                   std::uint32_t column);

// The standard normal quantile: the x with Phi(x) = p, for p from 0 to 1
// (both excluded). Wichura's algorithm AS 241 (PPND16), about 16 digits.
double InverseNormal(double p);

// The 95 % two-sided normal quantile.
inline constexpr double kZ95 = 1.959963984540054;

// The Wilson score interval of the share `k` of `n` (n > 0), at the normal
// quantile `z`.
struct ShareInterval {
  double low = 0;
  double high = 0;
};
ShareInterval WilsonInterval(long long k, long long n, double z = kZ95);

// The quantile of `percent` percent of the values: the smallest value that at
// least that share of them does not exceed (the value of rank
// ceil(n x percent / 100), from 1). `values` is reordered; it must not be
// empty.
float RankQuantile(std::vector<float>& values, int percent);

}  // namespace nbl
