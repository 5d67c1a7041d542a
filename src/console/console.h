// The text console every page, prompt and report line goes through.
//
// The dialog, the report and the pages talk only to this interface; the
// program uses TerminalConsole (the real standard streams), the tests use
// ScriptedConsole (scripted input, captured output). Both read input the same
// way: a line read takes the bytes up to "\n" (a trailing "\r" dropped); a key
// read takes one key, where a cursor or function key (ESC '[' params final,
// or ESC 'O' x) is one key consumed whole.
//
// One verb per act. A console implements the six acts below it (clear,
// colours, grid, text, line read, key read); PrintLine and PrintNumber are
// written once here on top of PrintText.
#pragma once

#include <string>
#include <string_view>

namespace nbl {

// Thrown by ReadLine and ReadKey when the input has ended. The program's
// entry point catches it, prints a line end and exits with status 0.
struct EndOfInput {};

// Thrown when the output cannot be written any more (the reader went away).
struct OutputClosed {};

class Console {
 public:
  virtual ~Console() = default;

  // Empty screen, cursor at the top left.
  virtual void ClearScreen() = 0;
  // Light magenta characters (colour 13), called once at start.
  virtual void SetColours() = 0;
  // 80 columns by 43 lines, called once at start.
  virtual void SetTextGrid() = 0;
  // Text at the cursor, exactly as given, without a line end.
  virtual void PrintText(std::string_view text) = 0;
  // Shows the prompt, reads one line ended by ENTER and returns it without
  // its line end; ENTER alone gives the empty text. A line longer than 255
  // characters is rejected: the same prompt is shown again.
  virtual std::string ReadLine(std::string_view prompt) = 0;
  // Waits for one key and returns its text (two or more characters for
  // cursor and function keys). The key is not echoed. The yes/no question
  // and the pauses wait for their key with this one blocking read; nothing
  // polls.
  virtual std::string ReadKey() = 0;

  // Text with a line end (the empty text gives an empty line).
  void PrintLine(std::string_view text = {});
  // A number in the number format (see FormatNumber), without a line end
  // unless asked for.
  void PrintNumber(float v, bool lineEnd = false);
};

}  // namespace nbl
