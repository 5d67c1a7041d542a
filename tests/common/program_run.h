// Running a built program as a child process from a test: its arguments, a
// fixed environment, the input on a pipe and the output (standard output and
// standard error together) read from another, with a deadline. The one way
// the tests start a built program outside a pseudo-terminal.
#pragma once

#include <string>
#include <vector>

namespace nbl::test {

struct ProgramRunOptions {
  std::vector<std::string> arguments;
  std::string input;  // written to the program's standard input
  // The input pipe stays open after the input, until the program ends.
  bool keepInputOpen = false;
  // The output pipe has no reader from the start: the program's first write
  // fails.
  bool closeOutput = false;
  // The whole environment of the program; nothing of the test's own.
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin"};
  int timeoutMs = 10000;
};

struct ProgramRun {
  bool ended = false;  // false: killed at the deadline
  int status = -1;     // as waitpid gives it
  std::string output;
};

ProgramRun RunBuiltProgram(const std::string& path, const ProgramRunOptions& options);

// The exit status of a program that ended by exit(), or -1.
int ExitStatus(const ProgramRun& run);

}  // namespace nbl::test
