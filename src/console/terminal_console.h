// The console on the real standard streams.
//
// All terminal logic lives here and is decided once, at construction:
//  - output to a terminal (and TERM is not "dumb"): colours ESC[95m ESC[44m
//    (none when NO_COLOR is set), clear screen ESC[2J ESC[H, and the request
//    for a window of 80 x 43 ESC[8;43;80t unless the window has that size
//    already; otherwise no escape sequence at all, and ClearScreen writes one
//    form feed;
//  - input from a terminal: key reads in non-canonical mode without echo,
//    blocking; line reads in canonical mode with echo, so the terminal's own
//    editing works; otherwise bytes are read as they come and a line read is
//    echoed.
// On every way out (destruction, or any signal whose default action ends
// the process: SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, a crash's
// SIGSEGV or SIGABRT...) the attributes are reset (ESC[0m), the window's old
// size is requested back and the terminal modes are restored; a signal then
// ends the process with its default action. Suspended (SIGTSTP), the program hands the
// terminal back the same way, less the window size, and stops; continued
// (SIGCONT), it sets its modes and colours again and shows the line being
// answered (the question or the prompt) again on a fresh line.
#pragma once

#include <functional>
#include <string>

#include "console/stream_console.h"

namespace nbl {

class FdInput : public ByteInput {
 public:
  // `onResume` runs before a wait once the program has been continued after
  // a stop, before anything else is read.
  FdInput(int fd, std::function<void()> onResume) : fd_(fd), onResume_(std::move(onResume)) {}
  int Read(int timeoutMs) override;

 private:
  int Wait(int timeoutMs);

  int fd_;
  std::function<void()> onResume_;
  char buf_[4096];
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool ended_ = false;
};

class TerminalConsole : public StreamConsole {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void ClearScreen() override;
  void SetColours() override;
  void SetTextGrid() override;
  void PrintText(std::string_view text) override;

  // Writes whatever output is still buffered.
  void Flush();

 protected:
  void BeginKeyRead() override;
  void BeginLineRead() override;
  bool EchoLines() const override { return !inputIsTerminal_; }
  // A terminal sends a key's bytes together, so a lone ESC is told by the
  // pause after it; from a pipe the rest of a sequence may come later, and
  // is waited for (end of input still ends the wait).
  int EscapeTimeoutMs() const override { return inputIsTerminal_ ? 50 : -1; }

 private:
  enum class Mode { Start, Key, Line };

  void Emit(std::string_view bytes);  // output that is not text on a line
  void SetMode(Mode mode, int when);
  void Resume();

  FdInput input_;
  bool inputIsTerminal_ = false;
  bool outputIsTerminal_ = false;  // a real terminal that takes escapes
  bool colour_ = false;
  bool coloursSet_ = false;
  bool askForGrid_ = false;  // the window is not 80 x 43 (or its size unknown)
  // Someone types at a terminal and sees the output there: a line shown
  // before a stop is shown again after it.
  bool showAgain_ = false;
  Mode mode_ = Mode::Start;
  // The text on the cursor's line so far, kept while showAgain_; after a line
  // read the terminal's echo has ended that line.
  std::string cursorLine_;
  bool lineEchoed_ = false;
  std::string pending_;
};

}  // namespace nbl
