// Deadlines of the tests' waits: every wait polls up to a deadline and
// nothing relies on sleeping.
#pragma once

#include <chrono>

namespace nbl::test {

using Clock = std::chrono::steady_clock;

// How long a wait may take: long enough for a loaded machine under the
// sanitizers; a passing test never waits for it.
inline constexpr int kScreenTimeoutMs = 20000;

inline Clock::time_point Deadline(int timeoutMs = kScreenTimeoutMs) {
  return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

// Milliseconds from now to the deadline, at least 0 (a poll() timeout).
inline int MsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace nbl::test
