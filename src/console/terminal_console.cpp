#include "console/terminal_console.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace nbl {

namespace {

// The terminal is one per process, and a signal handler must be able to put
// it back; this is the only process-wide state of the program, written once
// at start-up and read by the handler.
struct SavedTerminal {
  bool haveModes = false;
  termios modes{};
  bool resetAttributes = false;
};
SavedTerminal g_saved;

void RestoreTerminal() {
  if (g_saved.resetAttributes) {
    static const char reset[] = "\x1b[0m";
    ssize_t ignored = write(STDOUT_FILENO, reset, sizeof reset - 1);
    (void)ignored;
  }
  if (g_saved.haveModes) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved.modes);
}

extern "C" void OnTerminatingSignal(int sig) {
  RestoreTerminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

}  // namespace

int FdInput::Read(int timeoutMs) {
  if (pos_ < len_) return static_cast<unsigned char>(buf_[pos_++]);
  if (ended_) return kEnd;
  if (timeoutMs >= 0) {
    pollfd p{fd_, POLLIN, 0};
    int r;
    do {
      r = poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return kTimeout;
  }
  ssize_t n;
  for (;;) {
    n = read(fd_, buf_, sizeof buf_);
    if (n >= 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) break;
    if (errno == EINTR) continue;
    // Standard input left non-blocking by another program that shares it:
    // nothing has come yet, which is not the end of the input.
    pollfd p{fd_, POLLIN, 0};
    const int r = poll(&p, 1, timeoutMs);
    if (r == 0) return kTimeout;
    if (r < 0 && errno != EINTR) break;
  }
  if (n <= 0) {
    ended_ = true;
    return kEnd;
  }
  pos_ = 0;
  len_ = static_cast<std::size_t>(n);
  return static_cast<unsigned char>(buf_[pos_++]);
}

TerminalConsole::TerminalConsole() : StreamConsole(input_), input_(STDIN_FILENO) {
  inputIsTerminal_ = isatty(STDIN_FILENO) == 1;
  const char* term = std::getenv("TERM");
  outputIsTerminal_ = isatty(STDOUT_FILENO) == 1 && !(term && std::strcmp(term, "dumb") == 0);
  colour_ = outputIsTerminal_ && !EnvSet("NO_COLOR");

  // A reader that went away shows as a failed write, not as a signal.
  signal(SIGPIPE, SIG_IGN);

  if (inputIsTerminal_ && tcgetattr(STDIN_FILENO, &g_saved.modes) == 0) g_saved.haveModes = true;
  g_saved.resetAttributes = colour_;
  struct sigaction sa {};
  sa.sa_handler = OnTerminatingSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal ignored at the start (nohup, a background job) stays ignored.
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &sa, nullptr);
  }
}

TerminalConsole::~TerminalConsole() {
  try {
    Flush();
  } catch (const OutputClosed&) {
  }
  RestoreTerminal();
}

void TerminalConsole::PrintText(std::string_view text) {
  pending_ += text;
  if (pending_.size() >= 8192) Flush();
}

void TerminalConsole::Flush() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t n = write(STDOUT_FILENO, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Standard output left non-blocking: a full pipe or a stopped
      // terminal is a slow reader, not one that went away.
      pollfd p{STDOUT_FILENO, POLLOUT, 0};
      if (poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
    }
    if (n <= 0) {
      pending_.clear();
      throw OutputClosed{};
    }
    done += static_cast<std::size_t>(n);
  }
  pending_.clear();
}

void TerminalConsole::ClearScreen() {
  if (outputIsTerminal_) {
    PrintText("\x1b[2J\x1b[H");
  } else {
    PrintText("\f");
  }
}

void TerminalConsole::SetColours() {
  if (colour_) PrintText("\x1b[95m\x1b[44m");
}

void TerminalConsole::SetTextGrid() {
  if (outputIsTerminal_) PrintText("\x1b[8;43;80t");
}

// The terminal stays in key mode after a key read, so that keys typed while
// the program prints are not echoed either; a line read switches to the
// canonical mode, and every way out restores the modes of the start.
void TerminalConsole::BeginKeyRead() {
  Flush();
  if (!g_saved.haveModes) return;
  termios raw = g_saved.modes;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

void TerminalConsole::BeginLineRead() {
  Flush();
  if (!g_saved.haveModes) return;
  termios cooked = g_saved.modes;
  cooked.c_lflag |= ICANON | ECHO;
  tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
}

}  // namespace nbl
