// The two keyboard routines used by every yes/no question and every pause.
#pragma once

#include "console/console.h"

namespace nbl {

// Polls until "Y"/"y" (prints "Yes" and a line end, returns 1) or "N"/"n"
// (prints "No" and a line end, returns 0); every other key, cursor and
// function keys included, is discarded silently. The key is never echoed.
int ReadYesNo(Console& con);

// Waits for any key and discards it; prints nothing, not even a line end.
void WaitForKey(Console& con);

}  // namespace nbl
