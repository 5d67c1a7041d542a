#include <gtest/gtest.h>

#include "console/scripted_console.h"

namespace nbl {
namespace {

TEST(ScriptedConsole, LinesAreEchoedAndCarriageReturnDropped) {
  ScriptedConsole con("12\r\n\nlast");
  EXPECT_EQ(con.ReadLine("A: "), "12");
  EXPECT_EQ(con.ReadLine("B: "), "");
  EXPECT_EQ(con.ReadLine("C: "), "last");  // a last line without "\n"
  EXPECT_EQ(con.Output(), "A: 12\nB: \nC: last\n");
  EXPECT_THROW(con.ReadLine("D: "), EndOfInput);
}

TEST(ScriptedConsole, OverlongLineBringsThePromptAgain) {
  const std::string longest(255, 'x');
  ScriptedConsole con(std::string(256, '7') + "\n" + longest + "\r\n");
  EXPECT_EQ(con.ReadLine("P: "), longest);
  EXPECT_EQ(con.Output(), "P: " + std::string(256, '7') + "\nP: " + longest + "\n");
}

TEST(ScriptedConsole, LineLimitCountsTheLineWithoutItsCarriageReturn) {
  const std::string longest(255, 'x');
  ScriptedConsole con(std::string(256, 'y') + "\r\n" + std::string(100000, 'z') + "\n" + longest +
                      "\r\n");
  EXPECT_EQ(con.ReadLine("P: "), longest);
  // The endless line is refused and only its beginning is echoed.
  EXPECT_EQ(con.Output(), "P: " + std::string(256, 'y') + "\nP: " + std::string(257, 'z') +
                              "\nP: " + longest + "\n");
}

TEST(ScriptedConsole, CursorAndFunctionKeysAreOneKey) {
  ScriptedConsole con("\x1b[A\x1b[15~\x1bOPy\x1bx\x1b");
  EXPECT_EQ(con.ReadKey(), "\x1b[A");
  EXPECT_EQ(con.ReadKey(), "\x1b[15~");
  EXPECT_EQ(con.ReadKey(), "\x1bOP");
  EXPECT_EQ(con.ReadKey(), "y");
  EXPECT_EQ(con.ReadKey(), "\x1b");  // lone ESC: the next byte is a key of its own
  EXPECT_EQ(con.ReadKey(), "x");
  EXPECT_EQ(con.ReadKey(), "\x1b");
  EXPECT_THROW(con.ReadKey(), EndOfInput);
  EXPECT_EQ(con.Output(), "");  // keys are never echoed
}

TEST(ScriptedConsole, AByteThatBreaksOffASequenceIsReadNext) {
  ScriptedConsole con("\x1b[1\x01\x1b[\nabc\n");
  EXPECT_EQ(con.ReadKey(), "\x1b[1");
  EXPECT_EQ(con.ReadKey(), "\x01");
  EXPECT_EQ(con.ReadKey(), "\x1b[");
  EXPECT_EQ(con.ReadLine("P: "), "");  // the line end was not swallowed
  EXPECT_EQ(con.ReadLine("P: "), "abc");
}

TEST(ScriptedConsole, NumbersPrintWithTheirBlanks) {
  ScriptedConsole con("");
  con.PrintText("Projectile Diameter Used is");
  con.PrintNumber(3);
  con.PrintLine("inches");
  con.PrintNumber(-2.5f, true);
  EXPECT_EQ(con.Output(), "Projectile Diameter Used is 3 inches\n-2.5 \n");
}

}  // namespace
}  // namespace nbl
