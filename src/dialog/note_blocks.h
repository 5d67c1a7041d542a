// The short note blocks the entry dialog shows between its prompts.
// Each routine clears the screen first if its note does so, prints every
// line of the note followed by a line end, and returns.
#pragma once

#include "console/console.h"

namespace nbl {

void QualityNote(Console& con);         // 5 lines
void ElongationNote(Console& con);      // 11 lines
void HoodNote(Console& con);            // 4 lines
void SoftCapNote(Console& con);         // 3 lines
void NotchNote(Console& con);           // 3 lines
void EdgeMultiplierNote(Console& con);  // 3 lines

}  // namespace nbl
