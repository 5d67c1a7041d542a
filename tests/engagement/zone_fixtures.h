// The shell and the range tables the zone tests strike plates with.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engagement/zone.h"

namespace nbl::zone_fixtures {

// A bare 8-inch, 260-pound shell.
inline TableCase Shell() {
  TableCase shell{};
  SetColumn(shell, "D", 8);
  SetColumn(shell, "WT", 260);
  return shell;
}

// A range table from its CSV text, which must read.
inline RangeTable Table(const std::string& text) {
  std::string error;
  std::optional<RangeTable> t = ReadRangeTable(text, error);
  EXPECT_TRUE(t) << error;
  return t.value_or(RangeTable{});
}

}  // namespace nbl::zone_fixtures
