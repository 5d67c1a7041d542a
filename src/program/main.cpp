// nbl: the interactive armour penetration calculator.
#include <iostream>

#include "console/terminal_console.h"
#include "program/command_line.h"
#include "program/program.h"

int main(int argc, char** argv) {
  if (const auto status = nbl::HandleCommandLine(argc, argv, std::cout, std::cerr)) return *status;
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
