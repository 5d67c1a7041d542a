#include "console/terminal_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

namespace nbl::test {

bool KeyMode(const termios& t) { return (t.c_lflag & (ICANON | ECHO)) == 0; }
bool LineMode(const termios& t) { return (t.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO); }

std::string ModeDifferences(const termios& a, const termios& b) {
  std::ostringstream diff;
  diff << std::hex;
  if (a.c_iflag != b.c_iflag) diff << "c_iflag " << a.c_iflag << " vs " << b.c_iflag << "; ";
  if (a.c_oflag != b.c_oflag) diff << "c_oflag " << a.c_oflag << " vs " << b.c_oflag << "; ";
  if (a.c_cflag != b.c_cflag) diff << "c_cflag " << a.c_cflag << " vs " << b.c_cflag << "; ";
  if (a.c_lflag != b.c_lflag) diff << "c_lflag " << a.c_lflag << " vs " << b.c_lflag << "; ";
  for (int i = 0; i < NCCS; ++i) {
    if (a.c_cc[i] != b.c_cc[i]) {
      diff << "c_cc[" << i << "] " << int{a.c_cc[i]} << " vs " << int{b.c_cc[i]} << "; ";
    }
  }
  return diff.str();
}

TerminalScreen::TerminalScreen(unsigned short rows, unsigned short columns, const termios* modes) {
  winsize size{};
  size.ws_row = rows;
  size.ws_col = columns;
  if (openpty(&master_, &slave_, nullptr, modes, &size) != 0) {
    ADD_FAILURE() << "openpty: " << std::strerror(errno);
    return;
  }
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  tcgetattr(slave_, &before_);
}

TerminalScreen::~TerminalScreen() {
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

termios TerminalScreen::Modes() const {
  termios t{};
  tcgetattr(slave_, &t);
  return t;
}

std::size_t TerminalScreen::WaitFor(std::string_view text, std::size_t from) {
  const auto deadline = Deadline();
  for (;;) {
    const std::size_t at = out_.find(text, from);
    if (at != npos) return at + text.size();
    if (MsLeft(deadline) == 0) return npos;
    ReadSome(MsLeft(deadline));
  }
}

bool TerminalScreen::WaitForModes(const std::function<bool(const termios&)>& holds) {
  const auto deadline = Deadline();
  while (!holds(Modes())) {
    if (MsLeft(deadline) == 0) return false;
    ReadSome(1);
  }
  return true;
}

std::size_t TerminalScreen::WaitForKeyRead(std::string_view text, std::size_t from) {
  const std::size_t at = WaitFor(text, from);
  if (at == npos || !WaitForModes(KeyMode)) return npos;
  return at;
}

std::size_t TerminalScreen::WaitForLineRead(std::string_view text, std::size_t from) {
  const std::size_t at = WaitFor(text, from);
  if (at == npos || !WaitForModes(LineMode)) return npos;
  return at;
}

void TerminalScreen::Type(std::string_view keys) {
  ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

bool TerminalScreen::ReadSome(int timeoutMs) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buf[4096];
  const ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0) return false;
  out_.append(buf, static_cast<std::size_t>(n));
  return true;
}

// The terminal delivers output in order: once a mark written after the
// program's end arrives, all of the program's output has arrived.
bool TerminalScreen::CollectTheRest() {
  static const std::string mark = "\x01<end of output>\x02";
  if (write(slave_, mark.data(), mark.size()) != static_cast<ssize_t>(mark.size())) return false;
  const std::size_t end = WaitFor(mark);
  if (end == npos) return false;
  out_.erase(end - mark.size());
  return true;
}

}  // namespace nbl::test
