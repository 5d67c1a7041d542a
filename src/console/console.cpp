#include "console/console.h"

#include "numeric/number_text.h"

namespace nbl {

void Console::PrintLine(std::string_view text) {
  PrintText(text);
  PrintText("\n");
}

void Console::PrintNumber(float v, bool lineEnd) {
  PrintText(FormatNumber(v));
  if (lineEnd) PrintText("\n");
}

}  // namespace nbl
