// How a fuzz target reports a failed check: what failed, and the input's
// first bytes with every byte outside printable ASCII as \xNN, then abort.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace nbl::fuzz {

[[noreturn]] inline void Fail(const char* target, const char* what, std::string_view text) {
  std::fprintf(stderr, "%s: %s for %zu bytes:\n", target, what, text.size());
  for (const unsigned char c : text.substr(0, 400)) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", c);
    }
  }
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace nbl::fuzz
