#include "common/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "common/deadline.h"

namespace nbl::test {

namespace {

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

ProgramRun RunBuiltProgram(const std::string& path, const ProgramRunOptions& options) {
  ProgramRun run;
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return run;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return run;
  }
  // The test may write to a pipe whose reader has gone.
  signal(SIGPIPE, SIG_IGN);
  // Closed before the fork, so that the program never has a reader.
  if (options.closeOutput) CloseFd(out[0]);

  std::vector<std::string> argStrings = {path};
  argStrings.insert(argStrings.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> envStrings = options.environment;
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    // Default signal actions and an empty mask, whatever the test set.
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  CloseFd(in[0]);
  CloseFd(out[1]);
  if (pid < 0) {
    CloseFd(in[1]);
    CloseFd(out[0]);
    return run;
  }
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  if (out[0] >= 0) fcntl(out[0], F_SETFL, O_NONBLOCK);

  // Input written and output read side by side, so that neither pipe's
  // filling up stalls the other.
  const auto deadline = Clock::now() + std::chrono::milliseconds(options.timeoutMs);
  std::size_t written = 0;
  if (options.input.empty() && !options.keepInputOpen) CloseFd(in[1]);
  bool reaped = false;
  while (MsLeft(deadline) > 0) {
    if (!reaped && waitpid(pid, &run.status, WNOHANG) == pid) reaped = true;
    if (reaped && out[0] < 0) break;
    pollfd fds[2];
    nfds_t n = 0;
    if (out[0] >= 0) fds[n++] = {out[0], POLLIN, 0};
    const bool writing = in[1] >= 0 && written < options.input.size();
    if (writing) fds[n++] = {in[1], POLLOUT, 0};
    if (poll(fds, n, n == 0 ? 10 : std::min(MsLeft(deadline), 10)) < 0 && errno != EINTR) break;
    if (writing) {
      const ssize_t w =
          write(in[1], options.input.data() + written, options.input.size() - written);
      if (w > 0) written += static_cast<std::size_t>(w);
      if (w < 0 && errno != EAGAIN && errno != EINTR) written = options.input.size();
      if (written == options.input.size() && !options.keepInputOpen) CloseFd(in[1]);
    }
    if (out[0] >= 0) {
      char block[65536];
      const ssize_t r = read(out[0], block, sizeof block);
      if (r > 0) run.output.append(block, static_cast<std::size_t>(r));
      if (r == 0) CloseFd(out[0]);  // every writer has gone: the program has ended
    }
  }
  if (!reaped) reaped = waitpid(pid, &run.status, WNOHANG) == pid;
  if (!reaped) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  run.ended = reaped;
  CloseFd(in[1]);
  CloseFd(out[0]);
  return run;
}

int ExitStatus(const ProgramRun& run) {
  return run.ended && WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

}  // namespace nbl::test
