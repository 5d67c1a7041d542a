#include "entry/dialog.h"
namespace nbl {
void RunEntryDialog(Console&, RunInputs&, RunResults&) {}  // placeholder
}  // namespace nbl
