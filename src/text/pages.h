// The title page, the introduction pages and the notes shown during entry.
// Each routine clears the screen first if its page does so, prints every
// line of the page followed by a line end, and returns.
#pragma once

#include "driver/console.h"

namespace nbl {

void TitlePage(Console& con);
void IntroBaselinePage(Console& con);
void IntroCoveringsPage(Console& con);
void IntroCapsPage(Console& con);
void IntroTrueNblPage(Console& con);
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

// The short note blocks the entry dialog prints between its prompts.
void QualityNote(Console& con);         // 5 lines
void ElongationNote(Console& con);      // 11 lines
void HoodNote(Console& con);            // 4 lines
void SoftCapNote(Console& con);         // 3 lines
void NotchNote(Console& con);           // 3 lines
void EdgeMultiplierNote(Console& con);  // 3 lines

}  // namespace nbl
