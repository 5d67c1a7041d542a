#include "program/program.h"

#include "dialog/dialog.h"
#include "outcome/run_computation.h"
#include "report/report.h"
#include "text/pages.h"

namespace nbl {

namespace {

void PrintInputHeader(Console& con) {
  con.ClearScreen();
  con.PrintLine("BEGIN INPUTS:");
  con.PrintLine();
  con.PrintLine(" *>SET WINDSCREEN, HOOD, & AP CAP WEIGHTS TO 0 TO GET OLD 'VORTELIS' RESULTS<*");
  con.PrintLine();
  con.PrintLine("EXCEPT AS NOTED BELOW, ALL INPUTS ARE ROUNDED TO NEAREST 3 DECIMAL PLACES.");
  con.PrintLine("DECAPPING PLATE THICKNESS INPUT CAN BE TO 4 DECIMAL PLACES.");
  con.PrintLine("VELOCITIES ARE IN WHOLE NUMBERS ONLY (PREVENTS ROUNDING ERROR EFFECTS).");
  con.PrintLine();
  con.PrintLine("Press ENTER with no entry to repeat last legal number (must enter a 'Y or N').");
  con.PrintLine();
}

// The pages offered after the first one, each after a yes; the question is
// thus asked at most three times.
void Introduction(Console& con) {
  void (*const pages[])(Console&) = {IntroCoveringsPage, IntroCapsPage, IntroTrueNblPage};
  for (auto page : pages) {
    con.PrintLine();
    con.PrintText("CONTINUE INTRODUCTION?  Type 'Y' to continue or 'N' to begin inputs: ");
    if (ReadYesNo(con) == 0) return;
    page(con);
  }
  con.PrintLine();
  con.PrintText("==>> TYPE ANY CHARACTER TO BEGIN INPUTS");
  WaitForKey(con);
}

}  // namespace

void StartUp(Console& con, RunInputs& in, RunResults& res, ModelTables& tables) {
  con.SetColours();
  con.SetTextGrid();
  con.ClearScreen();
  TitlePage(con);
  SetDefaults(in, res);
  LoadModelTables(tables);
  IntroBaselinePage(con);
  Introduction(con);
  PrintInputHeader(con);
}

void RunOnce(Console& con, RunInputs& in, RunResults& res, const ModelTables& tables) {
  RunEntryDialog(con, in, res);
  con.PrintLine();
  con.PrintText("==>> TYPE ANY CHARACTER TO PRINT OUTPUTS");
  WaitForKey(con);
  ComputeRun(in, tables, res);
  PrintReport(con, in, res);
}

void RunProgram(Console& con) {
  RunInputs in;
  RunResults res;
  ModelTables tables;
  StartUp(con, in, res, tables);
  for (;;) {
    RunOnce(con, in, res, tables);
    con.PrintLine();
    con.PrintText(">>>>**** ANOTHER RUN (Y or N)? ");
    if (ReadYesNo(con) == 0) return;
    con.ClearScreen();
  }
}

}  // namespace nbl
