#include "text/pages.h"
namespace nbl {
// placeholders until the pages land
void TitlePage(Console& con) { con.PrintLine("[TitlePage]"); }
void IntroBaselinePage(Console& con) { con.PrintLine("[IntroBaselinePage]"); }
void IntroCoveringsPage(Console& con) { con.ClearScreen(); con.PrintLine("[IntroCoveringsPage]"); }
void IntroCapsPage(Console& con) { con.ClearScreen(); con.PrintLine("[IntroCapsPage]"); }
void IntroTrueNblPage(Console& con) { con.ClearScreen(); con.PrintLine("[IntroTrueNblPage]"); }
void CoveringThicknessNote(Console& con) { con.PrintLine("[CoveringThicknessNote]"); }
void WindscreenVariantsNote(Console& con) { con.PrintLine("[WindscreenVariantsNote]"); }
void CapWeightNote(Console& con) { con.PrintLine("[CapWeightNote]"); }
void DecappingNote(Console& con) { con.PrintLine("[DecappingNote]"); }
void CapEffectsNote(Console& con) { con.PrintLine("[CapEffectsNote]"); }
void ShatterThicknessNote(Console& con) { con.PrintLine("[ShatterThicknessNote]"); }
void IntactCapNote(Console& con) { con.PrintLine("[IntactCapNote]"); }
void IntactCapRulesNote(Console& con) { con.PrintLine("[IntactCapRulesNote]"); }
void CapEdgeNote(Console& con) { con.PrintLine("[CapEdgeNote]"); }
void VelocityEntriesNote(Console& con) { con.PrintLine("[VelocityEntriesNote]"); }
void QualityNote(Console& con) { con.PrintLine("[QualityNote]"); }
void ElongationNote(Console& con) { con.PrintLine("[ElongationNote]"); }
void HoodNote(Console& con) { con.PrintLine("[HoodNote]"); }
void SoftCapNote(Console& con) { con.PrintLine("[SoftCapNote]"); }
void NotchNote(Console& con) { con.PrintLine("[NotchNote]"); }
void EdgeMultiplierNote(Console& con) { con.PrintLine("[EdgeMultiplierNote]"); }
}  // namespace nbl
