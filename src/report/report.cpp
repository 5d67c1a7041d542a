#include "report/report.h"
namespace nbl {
void PrintReport(Console& con, const RunInputs&, RunResults&) { con.ClearScreen(); }  // placeholder
}  // namespace nbl
