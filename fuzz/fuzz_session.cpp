// Fuzz target: a whole session of the program on a scripted console, the
// input bytes being everything the user types (keys and lines alike).
//
// With clang and libFuzzer (coverage-guided; see fuzz/CMakeLists.txt):
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DNBL_SANITIZE=ON
//         -DNBL_FUZZ=ON -DNBL_TESTS=OFF        (one command line)
//   cmake --build build-fuzz -j
//   mkdir -p build-fuzz/corpus-session
//   build-fuzz/fuzz_session build-fuzz/corpus-session tests/transcripts
// (the transcripts' scripts are the seeds; new inputs go to the first
// folder). Elsewhere the same target is built with a standalone driver that
// feeds it seeded random sessions and mutations of them:
//   build-fuzz/fuzz_session -runs=20000 -seed=1 [files or folders of seeds]
//
// Checks every invariant of tests/robustness/session_harness.h: the session
// ends by itself with no exception but the end of input, every stored value
// is finite, no nan/inf or non-single number is printed, every report line
// fits 80 columns, runs with the same inputs show the same report, and
// RunProgram prints exactly what the checked session printed. A fault
// prints it with the script and aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "session_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Sessions beyond this only repeat what shorter ones reach.
  if (size > 65536) return 0;
  const std::string script(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> fault = nbl::robust::CheckScript(script);
  if (fault) {
    std::fprintf(stderr, "session fault: %s\nscript: %s\n", fault->c_str(),
                 nbl::robust::Quoted(script).c_str());
    std::abort();
  }
  return 0;
}
