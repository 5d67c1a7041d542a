// The built program at a terminal under job control, as a shell runs it:
// Ctrl-Z at a key read and at a line read hands the terminal back and stops
// the program; `fg` brings back its modes and colours and the question or
// prompt, and the next answer is read as if nothing had happened. Also the
// window: the program asks for 80 x 43 only when the window has another
// size, and asks for that size back at every end.
//
// A small shell, forked from the test, owns the pseudo-terminal as its
// controlling terminal and runs the program as a job in a process group of
// its own, in the foreground; it takes the terminal back when the job stops
// and gives it again on `fg`, and reports the job's stops and end to the
// test. (A process that is itself the session leader would not be stopped
// by Ctrl-Z: nobody could continue it.)
//
// Every wait reads the terminal with poll() up to a deadline; nothing relies
// on sleeping. Keys are typed only once the program's read mode is set.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a loaded machine; a passing test never waits for it.
constexpr int kTimeoutMs = 20000;
constexpr std::size_t npos = std::string::npos;

const std::string kIntroQuestion =
    "CONTINUE INTRODUCTION?  Type 'Y' to continue or 'N' to begin inputs: ";
const std::string kPrintOutputs = "==>> TYPE ANY CHARACTER TO PRINT OUTPUTS";
const std::string kAnotherRun = ">>>>**** ANOTHER RUN (Y or N)? ";
const std::string kDiameterPrompt = "Projectile Diameter (Inches): ";
// The prompts of a run with no covering, in the order they are asked.
const char* const kEntryPrompts[] = {
    "Projectile Diameter (Inches): ",
    "Projectile Total Weight (Pounds): ",
    "Plate Thickness (Inches): ",
    "Plate Quality Factor (Dimensionless): ",
    "Percent Elongation of Armor Metal Used (Range Allowed 15-25): ",
    "Obliquity Angle ('OB' = 0 = Right Angles) (Degrees) (80 Deg Maximum): ",
    "Percent Windscreen Weight (0-25): ",
    "Percent Hood Weight (0-50): ",
    "Percent AP Cap Weight (0-50): ",
    "Non-M79 Bare-Nosed NBL (Ft/Sec; 3500 Maximum): ",
    "Striking Velocity (Ft/Sec) (3500 Maximum): ",
};
const std::string kColours = "\x1b[95m\x1b[44m";
const std::string kClear = "\x1b[2J\x1b[H";
const std::string kReset = "\x1b[0m";
const std::string kFreshLine = "\r\x1b[K";
const std::string kGrid = "\x1b[8;43;80t";
const std::string kAnyGrid = "\x1b[8;";

int MsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

Clock::time_point Deadline() { return Clock::now() + std::chrono::milliseconds(kTimeoutMs); }

bool KeyMode(const termios& t) { return (t.c_lflag & (ICANON | ECHO)) == 0; }
bool LineMode(const termios& t) { return (t.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO); }
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// What the shell reports about its job.
struct JobEvent {
  char kind = 0;  // 'P' the job's pid, 'S' stopped, 'E' ended
  int value = 0;  // the pid, or the status from waitpid
};

// The shell's side, in the forked child; never returns. Commands from the
// test: 'f' brings the job to the foreground and continues it.
[[noreturn]] void RunShell(int slave, int commands, int events, const winsize& size) {
  if (login_tty(slave) != 0) _exit(126);
  ioctl(STDIN_FILENO, TIOCSWINSZ, &size);
  // A shell hands the terminal to its jobs from outside the foreground.
  signal(SIGTTOU, SIG_IGN);
  signal(SIGTSTP, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  const auto report = [events](char kind, int value) {
    const JobEvent e{kind, value};
    if (write(events, &e, sizeof e) != static_cast<ssize_t>(sizeof e)) _exit(125);
  };

  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    for (int sig : {SIGTTOU, SIGTSTP, SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      signal(sig, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    char* argv[] = {const_cast<char*>(NBL_PROGRAM), nullptr};
    char path[] = "PATH=/usr/bin:/bin";
    char term[] = "TERM=xterm";
    char* envp[] = {path, term, nullptr};
    execve(NBL_PROGRAM, argv, envp);
    _exit(127);
  }
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  report('P', job);

  for (;;) {
    int status = 0;
    const pid_t r = waitpid(job, &status, WUNTRACED | WNOHANG);
    if (r == job && WIFSTOPPED(status)) {
      tcsetpgrp(STDIN_FILENO, getpgrp());
      report('S', status);
    } else if (r == job) {
      report('E', status);
      _exit(0);
    }
    pollfd p{commands, POLLIN, 0};
    if (poll(&p, 1, 5) <= 0) continue;
    char command = 0;
    if (read(commands, &command, 1) != 1) {
      // The test has gone: so does the job.
      kill(-job, SIGKILL);
      _exit(0);
    }
    if (command == 'f') {
      tcsetpgrp(STDIN_FILENO, job);
      kill(-job, SIGCONT);
    }
  }
}

// The program as a job of the shell, on a new pseudo-terminal of the given
// size. The test keeps the slave side open, to read the terminal's modes.
class Job {
 public:
  Job(unsigned short rows, unsigned short columns) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    int commands[2];
    int events[2];
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0 ||
        pipe2(commands, O_CLOEXEC) != 0 || pipe2(events, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "openpty or pipe: " << std::strerror(errno);
      return;
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    tcgetattr(slave_, &before_);
    signal(SIGPIPE, SIG_IGN);
    shell_ = fork();
    if (shell_ == 0) {
      close(commands[1]);
      close(events[0]);
      RunShell(dup(slave_), commands[0], events[1], size);
    }
    close(commands[0]);
    close(events[1]);
    commands_ = commands[1];
    events_ = events[0];
    JobEvent e;
    if (shell_ < 0 || !NextEvent(e) || e.kind != 'P') {
      ADD_FAILURE() << "the shell did not start the program";
      return;
    }
    job_ = e.value;
  }

  ~Job() {
    if (job_ > 0 && !ended_) kill(job_, SIGKILL);
    if (commands_ >= 0) close(commands_);
    if (shell_ > 0) waitpid(shell_, nullptr, 0);
    for (int fd : {events_, master_, slave_}) {
      if (fd >= 0) close(fd);
    }
  }

  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  // Everything the program has written so far ("\r\n" line ends).
  const std::string& Output() const { return out_; }
  const termios& ModesBefore() const { return before_; }
  termios Modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }
  pid_t Pid() const { return job_; }
  int Status() const { return status_; }

  // Reads the output until `text` appears at or after `from`; returns the
  // position just after it, or npos when it does not come in time.
  std::size_t WaitFor(std::string_view text, std::size_t from = 0) {
    const auto deadline = Deadline();
    for (;;) {
      const std::size_t at = out_.find(text, from);
      if (at != npos) return at + text.size();
      if (MsLeft(deadline) == 0) return npos;
      ReadSome(MsLeft(deadline));
    }
  }

  // Waits until the terminal's modes satisfy `holds`, reading the output
  // meanwhile.
  bool WaitForModes(const std::function<bool(const termios&)>& holds) {
    const auto deadline = Deadline();
    while (!holds(Modes())) {
      if (MsLeft(deadline) == 0) return false;
      ReadSome(1);
    }
    return true;
  }

  // The text, then the terminal in the given mode; the position after the
  // text, or npos.
  std::size_t WaitForRead(std::string_view text, std::size_t from,
                          bool (*mode)(const termios&)) {
    const std::size_t at = WaitFor(text, from);
    if (at == npos || !WaitForModes(mode)) return npos;
    return at;
  }

  void Type(std::string_view keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Waits until the shell reports the job stopped, by `sig`.
  bool WaitForStop(int sig) {
    JobEvent e;
    return NextEvent(e) && e.kind == 'S' && WSTOPSIG(e.value) == sig;
  }

  // `fg`.
  void Foreground() { ASSERT_EQ(write(commands_, "f", 1), 1); }

  // Waits for the program's end and collects all of its output.
  bool WaitForEnd() {
    JobEvent e;
    if (!NextEvent(e) || e.kind != 'E') return false;
    ended_ = true;
    status_ = e.value;
    // The terminal delivers output in order: once a mark written after the
    // program's end arrives, all of the program's output has arrived.
    static const std::string mark = "\x01<end of output>\x02";
    if (write(slave_, mark.data(), mark.size()) != static_cast<ssize_t>(mark.size())) return false;
    const std::size_t end = WaitFor(mark);
    if (end == npos) return false;
    out_.erase(end - mark.size());
    return true;
  }

 private:
  // The shell's next report, reading the output meanwhile so that the
  // program never waits for its output to be read.
  bool NextEvent(JobEvent& e) {
    const auto deadline = Deadline();
    for (;;) {
      pollfd p{events_, POLLIN, 0};
      if (poll(&p, 1, 0) > 0) return read(events_, &e, sizeof e) == static_cast<ssize_t>(sizeof e);
      if (MsLeft(deadline) == 0) return false;
      if (master_ >= 0) ReadSome(std::min(MsLeft(deadline), 5));
    }
  }

  // Appends what the terminal has to say within timeoutMs.
  void ReadSome(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) out_.append(buf, static_cast<std::size_t>(n));
  }

  int master_ = -1;
  int slave_ = -1;
  int commands_ = -1;
  int events_ = -1;
  pid_t shell_ = -1;
  pid_t job_ = -1;
  termios before_{};
  std::string out_;
  int status_ = 0;
  bool ended_ = false;
};

bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// Ctrl-Z, then checks that the terminal is handed back: the attributes
// reset after `from` and the modes of the start. Returns the position after
// the reset, or npos.
std::size_t Suspend(Job& job, std::size_t from) {
  job.Type("\x1a");
  if (!job.WaitForStop(SIGTSTP)) return npos;
  const std::size_t at = job.WaitFor(kReset, from);
  EXPECT_TRUE(SameModes(job.Modes(), job.ModesBefore())) << "modes not handed back";
  return at;
}

TEST(Suspend, AtAKeyReadTheQuestionComesBackAndTakesItsKey) {
  Job job(43, 80);
  std::size_t at = job.WaitForRead(kIntroQuestion, 0, KeyMode);
  ASSERT_NE(at, npos) << job.Output();
  const std::size_t stop = Suspend(job, at);
  ASSERT_NE(stop, npos) << job.Output();
  EXPECT_EQ(job.Output().substr(at), kReset) << "output while stopped";

  job.Foreground();
  ASSERT_NE(job.WaitForRead(kIntroQuestion, stop, KeyMode), npos) << job.Output();
  job.Type("y");
  ASSERT_NE(job.WaitFor(kClear, stop), npos) << job.Output();
  // Colours again, the question alone on its line, and the key answers it.
  EXPECT_TRUE(job.Output().substr(stop).starts_with(kColours + kFreshLine + kIntroQuestion +
                                                     "Yes\r\n" + kClear))
      << job.Output().substr(stop);
}

// What was typed before Ctrl-Z is gone with the line it was on: after `fg`
// ENTER alone keeps the diameter, and the run goes on to its end.
TEST(Suspend, AtALineReadThePromptComesBackEmpty) {
  Job job(43, 80);
  std::size_t at = job.WaitForRead(kIntroQuestion, 0, KeyMode);
  ASSERT_NE(at, npos) << job.Output();
  job.Type("n");
  at = job.WaitForRead(kDiameterPrompt, at, LineMode);
  ASSERT_NE(at, npos) << job.Output();
  job.Type("12");
  ASSERT_NE(job.WaitFor("12", at), npos) << job.Output();
  const std::size_t stop = Suspend(job, at);
  ASSERT_NE(stop, npos) << job.Output();

  job.Foreground();
  at = job.WaitForRead(kColours + kFreshLine + kDiameterPrompt, stop, LineMode);
  ASSERT_NE(at, npos) << job.Output();
  job.Type("\n");
  const std::string echo = "\r\nProjectile Diameter Used is 3 inches\r\n";
  ASSERT_NE(job.WaitFor(echo, at), npos) << job.Output();
  EXPECT_EQ(job.Output().substr(at, echo.size()), echo);

  // Suspended twice more, at the pause and at the last question.
  for (std::size_t i = 1; i < std::size(kEntryPrompts); ++i) {
    at = job.WaitForRead(kEntryPrompts[i], at, LineMode);
    ASSERT_NE(at, npos) << job.Output();
    job.Type("\n");
  }
  for (const std::string& pause : {kPrintOutputs, kAnotherRun}) {
    at = job.WaitForRead(pause, at, KeyMode);
    ASSERT_NE(at, npos) << job.Output();
    const std::size_t again = Suspend(job, at);
    ASSERT_NE(again, npos) << job.Output();
    job.Foreground();
    at = job.WaitForRead(kColours + kFreshLine + pause, again, KeyMode);
    ASSERT_NE(at, npos) << job.Output();
    job.Type(pause == kAnotherRun ? "n" : "k");
  }
  ASSERT_TRUE(job.WaitForEnd()) << job.Output();
  EXPECT_EQ(job.Output().substr(at), "No\r\n" + kReset);
  EXPECT_TRUE(ExitedWith(job.Status(), 0)) << "status " << job.Status();
  EXPECT_TRUE(SameModes(job.Modes(), job.ModesBefore()));
}

// The window by its size at start and the way the program ends.
enum class Way { NormalEnd, EndOfInput, Signal };

struct WindowCase {
  const char* name;
  unsigned short rows;
  unsigned short columns;
  Way way;
  std::string restore;  // what asks for the old size back; empty: nothing asked
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class Window : public testing::TestWithParam<WindowCase> {};

// A pseudo-terminal takes no request, so the program runs to its end in the
// smaller window too.
TEST_P(Window, IsAskedForOnlyWhenItDiffersAndGivenBack) {
  const WindowCase& c = GetParam();
  Job job(c.rows, c.columns);
  std::size_t at = job.WaitForRead(kIntroQuestion, 0, KeyMode);
  ASSERT_NE(at, npos) << job.Output();
  if (c.way == Way::Signal) {
    kill(job.Pid(), SIGTERM);
  } else {
    job.Type("n");
    at = job.WaitForRead(kDiameterPrompt, at, LineMode);
    ASSERT_NE(at, npos) << job.Output();
    if (c.way == Way::EndOfInput) {
      job.Type("\x04");  // ^D at an empty line
    } else {
      job.Type("\n");
      for (std::size_t i = 1; i < std::size(kEntryPrompts); ++i) {
        at = job.WaitForRead(kEntryPrompts[i], at, LineMode);
        ASSERT_NE(at, npos) << job.Output();
        job.Type("\n");
      }
      at = job.WaitForRead(kPrintOutputs, at, KeyMode);
      ASSERT_NE(at, npos) << job.Output();
      job.Type("k");
      at = job.WaitForRead(kAnotherRun, at, KeyMode);
      ASSERT_NE(at, npos) << job.Output();
      job.Type("n");
    }
  }
  ASSERT_TRUE(job.WaitForEnd()) << job.Output();
  const std::string& out = job.Output();
  const bool asked = !c.restore.empty();
  EXPECT_TRUE(out.starts_with(kColours + (asked ? kGrid : "") + kClear)) << out;
  // Nothing else asks for a size but the request for the old one.
  EXPECT_EQ(out.find(kAnyGrid, kColours.size() + (asked ? kGrid.size() : 0)) != npos, asked)
      << out;
  EXPECT_TRUE(out.ends_with(kReset + c.restore)) << out;
  if (c.way == Way::Signal) {
    EXPECT_TRUE(WIFSIGNALED(job.Status()) && WTERMSIG(job.Status()) == SIGTERM);
  } else {
    EXPECT_TRUE(ExitedWith(job.Status(), 0)) << "status " << job.Status();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, Window,
    testing::Values(WindowCase{"Fits", 43, 80, Way::NormalEnd, ""},
                    WindowCase{"FitsSignal", 43, 80, Way::Signal, ""},
                    WindowCase{"Small", 24, 80, Way::NormalEnd, "\x1b[8;24;80t"},
                    WindowCase{"SmallEndOfInput", 24, 80, Way::EndOfInput, "\x1b[8;24;80t"},
                    WindowCase{"SmallSignal", 24, 80, Way::Signal, "\x1b[8;24;80t"},
                    WindowCase{"Large", 50, 132, Way::NormalEnd, "\x1b[8;50;132t"}),
    [](const testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

}  // namespace
