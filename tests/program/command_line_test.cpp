// The calculator's command line: the usage and the version end the program
// with status 0, anything else with an error and status 2, and only no
// argument at all starts a session.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/program_run.h"
#include "program/command_line.h"

namespace nbl {
namespace {

constexpr std::size_t npos = std::string::npos;

struct ArgumentCase {
  std::vector<const char*> args;  // after the program's name
  int status;
  const char* out;  // a text of standard output; nullptr: nothing there
  const char* err;  // likewise for standard error
};

const ArgumentCase kCases[] = {
    {{"--help"}, 0, "Usage: nbl", nullptr},
    {{"-h"}, 0, "man nbl", nullptr},
    {{"--version"}, 0, "nbl 1.0", nullptr},
    {{"--frobnicate"}, 2, nullptr, "nbl: unknown argument: --frobnicate"},
    {{"3"}, 2, nullptr, "Usage: nbl"},
    {{"--"}, 2, nullptr, "Usage: nbl"},
    {{"-x", "--help"}, 2, nullptr, "nbl: unknown argument: -x"},
    {{"--version", "-x"}, 2, nullptr, "nbl: one argument too many: -x"},
};

// Whether the stream's text holds `text`, or is empty when `text` is nullptr.
bool Shows(const std::string& stream, const char* text) {
  return text == nullptr ? stream.empty() : stream.find(text) != npos;
}

std::string Words(const std::vector<const char*>& args) {
  std::string words;
  for (const char* a : args) words += std::string(" ") + a;
  return words;
}

TEST(CommandLine, UsageAndVersionOnStandardOutputErrorsOnStandardError) {
  for (const ArgumentCase& c : kCases) {
    std::vector<const char*> argv = {"nbl"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::ostringstream out;
    std::ostringstream err;
    const std::optional<int> status =
        HandleCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    ASSERT_TRUE(status.has_value()) << Words(c.args);
    EXPECT_EQ(*status, c.status) << Words(c.args);
    EXPECT_TRUE(Shows(out.str(), c.out)) << Words(c.args) << ": " << out.str();
    EXPECT_TRUE(Shows(err.str(), c.err)) << Words(c.args) << ": " << err.str();
  }
}

TEST(CommandLine, NoArgumentStartsTheCalculator) {
  const char* argv[] = {"nbl"};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_FALSE(HandleCommandLine(1, argv, out, err).has_value());
  EXPECT_EQ(out.str() + err.str(), "");
}

// The built program: the same statuses, and no session (no title page) when
// there is an argument, even with input waiting.
TEST(CommandLine, TheProgramEndsBeforeAnySession) {
  for (const ArgumentCase& c : kCases) {
    test::ProgramRunOptions options;
    options.arguments.assign(c.args.begin(), c.args.end());
    options.input = "N\n";
    const test::ProgramRun run = test::RunBuiltProgram(NBL_PROGRAM, options);
    ASSERT_TRUE(run.ended) << Words(c.args);
    EXPECT_EQ(test::ExitStatus(run), c.status) << Words(c.args);
    EXPECT_EQ(run.output.find("NAVY BALLISTIC LIMIT"), npos) << Words(c.args);
  }
}

}  // namespace
}  // namespace nbl
