// The console on the real standard streams.
//
// All terminal logic lives here and is decided once, at construction:
//  - output to a terminal (and TERM is not "dumb"): colours ESC[95m ESC[44m
//    (none when NO_COLOR is set), clear screen ESC[2J ESC[H, grid request
//    ESC[8;43;80t; otherwise no escape sequence at all, and ClearScreen
//    writes one form feed;
//  - input from a terminal: key reads in non-canonical mode without echo,
//    blocking; line reads in canonical mode with echo, so the terminal's own
//    editing works; otherwise bytes are read as they come and a line read is
//    echoed.
// On every exit path (destruction, SIGINT, SIGTERM, SIGHUP) the attributes
// are reset (ESC[0m) and the terminal modes restored.
#pragma once

#include <string>

#include "console/stream_console.h"

namespace nbl {

class FdInput : public ByteInput {
 public:
  explicit FdInput(int fd) : fd_(fd) {}
  int Read(int timeoutMs) override;

 private:
  int fd_;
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
  FdInput input_;
  bool inputIsTerminal_ = false;
  bool outputIsTerminal_ = false;  // a real terminal that takes escapes
  bool colour_ = false;
  std::string pending_;
};

}  // namespace nbl
