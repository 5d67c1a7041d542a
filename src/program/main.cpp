// nbl: the interactive armour penetration calculator.
#include "program/program.h"
#include "console/terminal_console.h"

int main() {
  nbl::TerminalConsole con;
  try {
    nbl::RunProgram(con);
    con.Flush();
  } catch (const nbl::EndOfInput&) {
    try {
      con.PrintLine();
      con.Flush();
    } catch (const nbl::OutputClosed&) {
    }
  } catch (const nbl::OutputClosed&) {
    return 1;  // the reader went away
  }
  return 0;
}
