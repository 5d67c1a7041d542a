// The sourced data of data/ as the build embeds it: the projectiles with
// their provenance comments, and the text of their sources.
#pragma once

#include <string_view>

namespace nbl {

extern const std::string_view kProjectilesCsv;       // data/projectiles.csv
extern const std::string_view kProjectileSourcesMd;  // data/projectiles-sources.md

}  // namespace nbl
