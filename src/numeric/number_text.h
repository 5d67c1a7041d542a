// Printing and parsing of numbers at the console.
#pragma once

#include <string>
#include <string_view>

namespace nbl {

// The number format of every printed value: a blank (value at least 0) or a
// minus sign, the digits of |v| as printf "%.7G" of the float, and one blank.
// 3 -> " 3 ", -1.5 -> "-1.5 ", 0.00001 -> " 1E-05 ". Never shows nan or inf:
// a non-finite value (which the model does not produce) prints as " 0 ".
std::string FormatNumber(float v);

// The number at the start of the text, as a double. Leading blanks and tabs
// are skipped; the longest prefix of the form
//   [+-]? (digits ["." digits*] | "." digits) ([eE] [+-]? digits)?
// is converted. Text that does not begin with such a number gives 0. No hex
// forms and no "inf"/"nan" words. A prefix too large for a double gives an
// infinity, which FitsSingle() rejects.
double TextToNumber(std::string_view text);

// True when v converts to a finite float (its magnitude rounds to at most
// FLT_MAX), so that it can be stored in a field. Every numeric prompt treats
// an entry that does not fit as illegal.
bool FitsSingle(double v);

}  // namespace nbl
