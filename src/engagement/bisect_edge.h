// The bisection of an edge of the immune zone on the 10-yard (or metre)
// grid; included by zone.h.
#pragma once

#include <cmath>

namespace nbl {

// The ranges are at most kMaxRange (range_table.h), so that the grid's
// indices are exact in long long and each point exact in double.
template <class Holds>
double BisectEdge(double a, double b, Holds holds) {
  // The points tried, by index: 0 is a, 1..n the multiples of 10 strictly
  // between a and b, n + 1 is b.
  const long long first = static_cast<long long>(std::floor(a / 10.0)) + 1;
  const long long last = static_cast<long long>(std::ceil(b / 10.0)) - 1;
  const long long n = last >= first ? last - first + 1 : 0;
  const auto point = [&](long long i) {
    if (i == 0) return a;
    if (i == n + 1) return b;
    return 10.0 * static_cast<double>(first + i - 1);
  };
  long long low = 0, high = n + 1;  // holds(point(low)) is false, holds(point(high)) true
  while (high - low > 1) {
    const long long mid = low + (high - low) / 2;
    if (holds(point(mid))) {
      high = mid;
    } else {
      low = mid;
    }
  }
  return point(high);
}

}  // namespace nbl
