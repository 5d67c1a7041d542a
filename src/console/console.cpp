#include "console/console.h"

#include "numeric/number_text.h"

namespace nbl {

void Console::PrintLine(std::string_view text) {
  Write(text);
  Write("\n");
}

void Console::PrintText(std::string_view text, bool lineEnd) {
  Write(text);
  if (lineEnd) Write("\n");
}

void Console::PrintNumber(float v, bool lineEnd) { PrintText(FormatNumber(v), lineEnd); }

}  // namespace nbl
