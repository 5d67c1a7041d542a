// The title page and the introduction pages. Each routine clears the screen
// first if its page does so, prints every line of the page followed by a
// line end, and returns.
#pragma once

#include "console/console.h"

namespace nbl {

void TitlePage(Console& con);
void IntroBaselinePage(Console& con);
void IntroCoveringsPage(Console& con);
void IntroCapsPage(Console& con);
void IntroTrueNblPage(Console& con);

}  // namespace nbl
