#include <gtest/gtest.h>

#include "console/keys.h"
#include "console/scripted_console.h"

namespace nbl {
namespace {

TEST(ReadYesNo, OnlyYesOrNoAnswers) {
  ScriptedConsole con("x\n\x1b[Ay");
  EXPECT_EQ(ReadYesNo(con), 1);
  EXPECT_EQ(con.Output(), "Yes\n");
  ScriptedConsole no("N");
  EXPECT_EQ(ReadYesNo(no), 0);
  EXPECT_EQ(no.Output(), "No\n");
}

TEST(WaitForKey, PrintsNothing) {
  ScriptedConsole con("\x1b[Bq");
  WaitForKey(con);
  EXPECT_EQ(con.Output(), "");
  EXPECT_EQ(con.ReadKey(), "q");  // nothing of the arrow key is left
}

}  // namespace
}  // namespace nbl
