#include "console/scripted_console.h"

namespace nbl {

// A script has all its bytes at once, so no read ever times out.
int ScriptInput::Read(int) {
  if (pos_ >= script_.size()) return kEnd;
  return static_cast<unsigned char>(script_[pos_++]);
}

// A form feed is what the program writes in place of clearing the screen
// when its output is not a terminal.
void ScriptedConsole::ClearScreen() { output_ += '\f'; }

void ScriptedConsole::PrintText(std::string_view text) { output_ += text; }

}  // namespace nbl
