#include "dialog/ask_number.h"

#include <string>

#include "numeric/number_text.h"

namespace nbl {

void PrintEcho(Console& con, const Echo& echo, float value) {
  con.PrintText(echo.label);
  con.PrintNumber(value);
  if (echo.unitOne.empty()) {
    con.PrintLine();
  } else {
    con.PrintLine(value <= 1.0f ? echo.unitOne : echo.unitMany);
  }
}

Answer AskNumber(Console& con, RunInputs& in, const NumberPrompt& p) {
  float& field = in.*p.field;
  for (;;) {
    const std::string line = con.ReadLine(p.text);
    if (p.blankLineAfterRead) con.PrintLine();
    if (line.empty()) {
      if (p.emptyNeedsPositive && !(field > 0.0f)) continue;
      if (!p.echo.label.empty()) PrintEcho(con, p.echo, field);
      return {true, field};
    }
    // Text that is not a number converts to 0; a number too large for
    // single precision is illegal.
    const double number = TextToNumber(line);
    const EntryJudgement judged = JudgeEntry(p, number, in);
    field = judged.value;
    if (judged.legal) {
      if (judged.clamped) PrintEcho(con, p.echo, field);
      return {false, static_cast<float>(number)};
    }
  }
}

}  // namespace nbl
