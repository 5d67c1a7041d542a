// The whole-page notes the entry dialog shows between its prompts.
// Each routine clears the screen first if its note does so, prints every
// line of the note followed by a line end, and returns.
#pragma once

#include "console/console.h"

namespace nbl {

void CoveringThicknessNote(Console& con);
void WindscreenVariantsNote(Console& con);
void CapWeightNote(Console& con);
void DecappingNote(Console& con);
void CapEffectsNote(Console& con);
void ShatterThicknessNote(Console& con);
void IntactCapNote(Console& con);
void IntactCapRulesNote(Console& con);
void CapEdgeNote(Console& con);
void VelocityEntriesNote(Console& con);

}  // namespace nbl
