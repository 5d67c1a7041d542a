// Sessions run in a child process, so that a crash or a hang shows as a
// fault of the session instead of ending or stopping the test: the checks
// of a script in a forked child and a random session generated in one. (The
// built program itself runs through RunBuiltProgram, common/program_run.h.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nbl::robust {

// CheckScript(script) in a forked child. A child that dies or does not end
// within timeoutMs is the fault "crash: ..." or "hang: ...". With quiet, the
// child's standard error (a sanitizer's report) is discarded.
std::optional<std::string> CheckScriptInChild(const std::string& script, int timeoutMs, bool quiet);

// The random session of `seed` generated in a forked child, which sends each
// typed piece to the parent as it types it: the pieces come back even when
// the program crashes or hangs in the middle of the session.
std::vector<std::string> GenerateInChild(std::uint64_t seed, int timeoutMs);

// A readable account of a waitpid status ("exit status 0", "signal 6").
std::string StatusText(int status);

}  // namespace nbl::robust
