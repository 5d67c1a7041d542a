// The shortest text of a float that reads back as the same float, exactly
// as std::to_chars(first, last, float) writes it, but fast for the values a
// table is full of: decimals of up to 8 places (the model rounds most of its
// figures to 1, 3 or 4 decimals) and whole numbers.
#pragma once

#include <string>

namespace nbl {

// Writes the text at `out` (room for 24 characters) and returns its end.
char* ShortestFloatText(float v, char* out);

// The same text as a string.
std::string FloatText(float v);

}  // namespace nbl
