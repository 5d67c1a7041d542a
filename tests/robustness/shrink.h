// Shrinking a failing script to the shortest one that still shows the same
// kind of fault: whole pieces (lines and keys) deleted in ever smaller
// chunks, then the bytes of each remaining piece.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nbl::robust {

// Gives the fault of a script, or none when it passes.
using ScriptCheck = std::function<std::optional<std::string>(const std::string& script)>;

struct Shrunk {
  std::string script;
  std::string fault;  // the fault of the shortest script
};

// `pieces` joined must fail `check` with a fault of kind `kind` (see
// FaultKind). Tries at most maxChecks candidates.
Shrunk Shrink(std::vector<std::string> pieces, const std::string& kind, const ScriptCheck& check,
              int maxChecks = 4000);

}  // namespace nbl::robust
