// The short note blocks the entry dialog prints between its prompts.
//
// Each page is a fixed list of lines, typed once; blank lines are part of it.
// No line is wider than the 80-column screen.

#include <array>
#include <string_view>

#include "console/page_print.h"
#include "dialog/note_blocks.h"

namespace nbl {

namespace {

constexpr std::array<std::string_view, 5> kQualityNote = {{
    "PLATE QUALITY FACTOR IS THE MULTIPLIER THAT GIVES THE ACTUAL PLATE THICKNESS",
    "HAVING THE SAME NBL (MINIMUM STRIKING VELOCITY FOR THE PROJECTILE TO PASS",
    "ENTIRELY THROUGH THE PLATE) AS STANDARD NAVY STS/CLASS 'B' ARMOR UNDER THE SAME",
    "IMPACT, ASSUMING NO PROJECTILE DAMAGE:  QUALITY FACTOR = T(STS)/T(PLATE).",
    "DEFAULT FOR STANDARD US NAVY WWII STS/CLASS 'B' ARMOR IS 1.00.",
}};

constexpr std::array<std::string_view, 11> kElongationNote = {{
    "PERCENT ELONGATION IS HOW FAR (IN PERCENT OF ITS LENGTH) A TENSILE TEST SAMPLE",
    "STRETCHES BEFORE BREAKING.",
    "IT MEASURES THE RESILIENCE OF THE PLATE AS A HOLE WIDENS; A LOWER VALUE",
    "INCREASES THE SCALING EFFECTS.",
    "IT LOWERS THE NBL WITH INCREASING SIZE ONLY FOR PROJECTILES OVER 8 INCHES IN",
    "DIAMETER; DIAMETERS ABOVE 18 INCHES COUNT AS 18 INCHES FOR THIS EFFECT.",
    "25 PERCENT OR MORE HAS NO EFFECT; ONLY THE SMALL DEFAULT SCALING THEN APPLIES.",
    "25 PERCENT IS THE DEFAULT (US NAVY WWII STS/CLASS 'B') AND THE MAXIMUM USED.",
    "15 PERCENT IS THE MINIMUM, FROM ESTIMATES FOR VERY LARGE BOMBS.",
    "THE MINIMUM ELONGATION AND THE MAXIMUM DIAMETER ARE AS FAR AS THE EFFECT IS",
    "THOUGHT TO EXTRAPOLATE.",
}};

constexpr std::array<std::string_view, 4> kHoodNote = {{
    "A HOOD STAYS UNDAMAGED AND GOES THROUGH WITH THE PROJECTILE IF THE IRON OR STEEL",
    "PLATE IS UNDER 0.1 CALIBER, AND STAYS ATTACHED TO THE NOSE IF THE PLATE IS UNDER",
    "0.0805 CALIBER, LIKE A TYPE 1 AP CAP.  THE HOOD EFFECT ON SUCH PLATES COMES FROM",
    "THE THICK RING AT THE BASE OF THE NOSE, NOT FROM DAMAGE.",
}};

constexpr std::array<std::string_view, 3> kSoftCapNote = {{
    "AGAINST SOFT MATERIALS SUCH AS MILD STEEL OR WROUGHT IRON EVEN A SOFT CAP ACTS",
    "AS A HARD CAP AND CUTS INTO THE PLATE.  FOR SOFT STEEL CAPS (ABOUT 225 BHN,",
    "RC 20-21) USED AGAINST SUCH METALS, ANSWER 'N'.",
}};

constexpr std::array<std::string_view, 3> kNotchNote = {{
    "CAP #1 IN ITS REAL FORM HAD NO DEEPLY NOTCHED EDGE, BUT ITS MOD 9 AND 10",
    "VERSIONS WERE EXTREMELY HARD (650-680 BRINELL RIGHT THROUGH).  CAP #2 HAD A",
    "DEEPLY NOTCHED AND THREADED UPPER EDGE BUT MODERATE HARDNESS.  OTHERS VARIED.",
}};

constexpr std::array<std::string_view, 3> kEdgeMultiplierNote = {{
    "THE MULTIPLIER SCALES THE DEFAULT MINIMUM PLATE THICKNESS FOR THE EDGE EFFECT.",
    "IT CHANGES ALL VALUES BY THE SAME FRACTION, WHICH MAY NOT SUIT EVERY OBLIQUITY.",
    "NEEDED FOR EDGES SHARPER THAN ON US WWII CAPS (INNER ANGLE ABOUT 133-135 DEG).",
}};

}  // namespace

// Shown before the quality factor prompt: what the plate quality factor is. 5 lines.
void QualityNote(Console& con) { PrintPage(con, kQualityNote); }

// Shown before the percent elongation prompt: what percent elongation does
// in the model and its limits. 11 lines.
void ElongationNote(Console& con) { PrintPage(con, kElongationNote); }

// Shown before the hood weight prompt: the plate limits at which a hood stays
// undamaged or attached. 4 lines.
void HoodNote(Console& con) { PrintPage(con, kHoodNote); }

// Shown before the soft/tough cap question: soft caps against soft plates. 3 lines.
void SoftCapNote(Console& con) { PrintPage(con, kSoftCapNote); }

// Shown before the notch/hardness question: notches and hardness of the two
// caps. 3 lines.
void NotchNote(Console& con) { PrintPage(con, kNotchNote); }

// Shown before the cap edge thickness multiplier prompt: what the multiplier
// scales. 3 lines.
void EdgeMultiplierNote(Console& con) { PrintPage(con, kEdgeMultiplierNote); }

}  // namespace nbl
