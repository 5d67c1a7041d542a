// The title page and the four introduction pages.
//
// Each page is a fixed list of lines, typed once; blank lines are part of it.
// No line is wider than the 80-column screen.

#include <array>
#include <string_view>

#include "console/page_print.h"
#include "text/pages.h"

namespace nbl {

namespace {

constexpr std::array<std::string_view, 8> kTitlePage = {{
    " NAVY BALLISTIC LIMIT, ENERGY, EXIT ANGLE, & REMAINING VELOCITY FOR PROJECTILES",
    "SIMILAR TO THE WORLD WAR II U.S. ARMY 15-LB 76MM (3-INCH) M79 AP SHOT WITH A",
    "TANGENT-OGIVE NOSE OF 1.667-CALIBER ARC RADIUS ('CRH'; 5 INCHES FOR THE M79), A",
    "SHAPE IN BETWEEN WWI AND WWII PRACTICE, WITH THE OPTION OF AN AP CAP OR A HOOD",
    "AND/OR A WINDSCREEN, VERSUS WWII U.S. NAVY CLASS 'B' ARMOR OR STS OF 115,000 PSI",
    "TENSILE STRENGTH, ABOUT 225 BRINELL (A SOFT FORM OF ROLLED HOMOGENEOUS TANK",
    "ARMOR), WITH PLATE QUALITY FACTOR 1.00 AND PERCENT ELONGATION 25 (THE BEST).",
    "                 EDITION 1.1 (FIRST UPDATE) -- 14 FEBRUARY 1999",
}};

constexpr std::array<std::string_view, 32> kIntroBaselinePage = {{
    "",
    "ASSUMPTIONS: No projectile damage occurs.  The baseline M79 AP shot has no AP",
    "cap, hood, windscreen or explosive cavity; its nose is a simple single circular",
    "arc with a blunt point.",
    "",
    "PLUGS: Pointed projectiles punch out little armor from high-quality plate.",
    "Flat, tapered-flat and shallow-dome noses can punch out a circular or oval plug.",
    "A flat nose always punches a plug of the full nose width; with a tapering nose",
    "the plug narrows as the flat end narrows.  A sharp-edged flat portion sets the",
    "edge of the plug; otherwise the plug widens as the striking velocity rises above",
    "the NBL, until the taper makes wedging the armor aside easier.  The minimum plug",
    "width lies roughly where the edge of the blunt portion is tilted 15 degrees from",
    "flat.",
    "PLUG THICKNESS: The whole plate thickness for a full flat intact nose.  For a",
    "tapered-flat nose whose flat portion is X calibers wide:",
    "     T(plug) = (1.5 X - 0.5) calibers  when X is at least 0.5 (the plug",
    "                                       thickness drops twice as fast as X)",
    "     T(plug) = X/2 calibers            when X is below 0.5",
    "A plate thinner than T(plug) is punched through entirely.  The rest of the holed",
    "armor is wedged sideways or stretched into petals at the back of the plate.",
    "",
    "NAVY BALLISTIC LIMIT (NBL): The minimum striking velocity at which the",
    "projectile tears entirely through the plate, so that its base is on the far side",
    "at all higher velocities (projectile damage can change this).  The hole is at",
    "least one caliber wide ('Base Through').  If the shell breaks up, 80 percent of",
    "the shell body weight is to be used, ignoring any nose coverings.",
    "",
    "At the NBL the hole in the back of the plate is circular up to 45 degrees",
    "obliquity (0 = right angles to the plate face) and elongated forward above 45",
    "degrees.",
    "",
    "*For this program, no plugs form, which sometimes makes Exit Velocity wrong.*",
}};

constexpr std::array<std::string_view, 26> kIntroCoveringsPage = {{
    "AP CAP: A solid steel 'crash helmet' over at least the upper nose, which keeps",
    "the nose from shattering under the shock of impact.  The first caps were soft;",
    "later ones were hardened to punch a pit into the plate face before the nose",
    "arrives.  Caps were meant for face-hardened armor, but they are also useful",
    "against homogeneous tank armor at short range.  Against sloped armor they are",
    "less useful, even harmful: the cap absorbs energy while it is being destroyed,",
    "or its blunt shape is not the optimum shape for the impact.",
    "",
    "WINDSCREEN: A thin steel cone on the nose for streamlining, to increase range.",
    "It is screwed or crimped to the lower nose, to a hood or to an AP cap.  Widely",
    "used after World War I, windscreens came in several variations, usually to hold",
    "a dye bag.",
    "",
    "HOOD: A thin mild-steel covering like an AP cap, soldered to the nose.  It was",
    "used only to give a thick threaded ring at the lower nose for the windscreen,",
    "so that no threads had to be cut into the nose itself.  Hoods were used on",
    "uncapped base-fuzed Common and Semi-Armor-Piercing shells.",
    "",
    "REFERENCE PROJECTILE: The hood and windscreen logic of this program uses the",
    "U.S. Navy 6-inch Mark 27 MOD 7 Special Common projectile:",
    "     weight 105 lb",
    "     hood 5.2 percent, very long windscreen 5.1 percent",
    "These are the base weights from which the hood and windscreen effects of other",
    "weights are scaled.",
    "",
    "***FIRST UPDATE***: If projectile weighs under 1 lb, 5-decimal places allowed.",
}};

constexpr std::array<std::string_view, 36> kIntroCapsPage = {{
    "AP Cap portion of program has two selectable caps (different at oblique hits):",
    "",
    "CAP #1: Thick (20 percent of shell weight) hard (515 Brinell) cap of the U.S.",
    "Navy 6-inch Mark 35 MOD 5 AP projectile; a 'Type 1' cap, knocked off by plates",
    "of 0.0805 caliber and up.  Projectile 130 lb, blunt oval nose, medium 2.9",
    "percent windscreen.  Shattered cap effect below 50 degrees obliquity; intact cap",
    "effect at 40 to 75 degrees because the dislodged cap tilts (nose height at most",
    "0.866 caliber).  Only a small notch in the upper edge for the windscreen",
    "threads.",
    "",
    "CAP #2: Average (13.9 percent) hard (494 Brinell) cap of the U.S. Army 76mm M62",
    "APC projectile; a 'Type 2' cap, knocked off by plates of 0.1605 caliber and up.",
    "Projectile 15.44 lb, blunt pointed nose, short 2.5 percent windscreen.",
    "Shattered cap effect below 65 degrees; no intact cap effect (nose height above",
    "0.866 caliber).  A deep notch is cut in the upper edge for the windscreen",
    "threads.",
    "",
    ">NOTE: NOSE HEIGHT VALUE FOR INTACT CAP EFFECT IGNORED -- USER SELECTS THIS<",
    "",
    "HARDNESS: A 'Hard' cap has more than 350 Brinell on its face and breaks rather",
    "than bends.",
    "A 'Tough' cap has up to 350 Brinell and acts like a ductile 'Soft' cap, working",
    "to at least 30 degrees obliquity.",
    "",
    "HISTORY: Thin-faced hard caps, nickel-alloy caps and caps held on by",
    "extra-strong high-temperature solder are all grouped here under 'Tough'.  A",
    "soft cap is mild steel; a tough cap is steel of up to 25 percent nickel.",
    "Several navies used such caps up to the end of World War I, and some kept them",
    "in use after it.",
    "",
    "CAP WEIGHT: The shattered cap effect changes with the weight of the cap.  Each",
    "1 percent change of the cap weight changes the shattered cap effect by:",
    "    0.5  percent for a soft/tough cap,",
    "    0.6  percent for a standard hard cap,",
    "    0.75 percent for an extra-hard cap (600 Brinell and up) or a cap with a",
    "         deeply notched upper edge.",
}};

constexpr std::array<std::string_view, 37> kIntroTrueNblPage = {{
    "THE 'TRUE' NBL: The striking velocity that barely allows complete penetration",
    "as defined before (base through the plate), whatever the condition of the shell",
    "afterwards and whether or not it could still explode.",
    "",
    "Below 45 degrees obliquity the projectile usually stops in the plate if it",
    "barely penetrates.  Above 45 degrees it is partly deflected and partly slowed",
    "and never stops in the plate: it goes straight from a ricochet to punching",
    "through at some, possibly low, but non-zero velocity.",
    "",
    "BASE-FIRST PENETRATION: On very high-velocity impacts against thin armor at high",
    "obliquity the nose rises as it tries to ricochet, the base slams into the long",
    "slot made by the nose, and the projectile 'surfs' through the plate sideways or",
    "backwards until it glances off or flips through.  Base-first penetrations end",
    "when the velocity is high enough for the nose to dig in, at the elevated",
    "nose-first NBL ('NBL(N.F.)').",
    "",
    "M79 AP Shot Base-First penetrations occur between the True NBL & NBL(N.F.) if:",
    "  T/D <= 0.25 CALIBER & OB > 65 DEG",
    "  T/D <= 0.1  CALIBER & OB > 67.5 DEG (Nose-First easier, so angle greater)",
    "where:  'T'   = plate thickness (inches)",
    "        'D'   = projectile diameter (inches)",
    "        'T/D' = plate thickness in calibers",
    "        'OB'  = obliquity angle (degrees; 0 = right angles to the plate face)",
    "The actual plate thickness is used here, ignoring quality factors.  There are",
    "no data for most other nose shapes.",
    "",
    "EXIT: Up to 45 degrees the projectile leaves at roughly right angles to the",
    "plate (exit angle EX) with a near-zero remaining velocity (VR) at the NBL.",
    "Above 45 degrees VR is never zero; the higher the obliquity, the closer VR",
    "comes to the striking velocity and EX to OB.",
    "",
    "DEFLECTION: At a given obliquity the deflection (OB - EX) decreases as VR",
    "increases.  For base-first penetrations both EX and VR are random.  A",
    "deflection can make the nose wobble until it straightens out.",
    "",
    "Linear interpolation is used here to be compatible with the other nose-shape",
    "formulas; the error is negligible.",
}};

}  // namespace

// The title page, shown at start-up on the freshly cleared screen: the
// program's title, the projectile, armour and coverings it models, and the
// credit line with the edition and its date. 8 lines.
void TitlePage(Console& con) { PrintPage(con, kTitlePage); }

// First introduction page, printed directly below the title (its first line
// is blank): the assumptions of the baseline M79 model, plugs and plug
// thickness, the definition of the Navy Ballistic Limit and the shape of the
// hole at the NBL. The 80 percent weight rule is advice for the weight entry;
// the model itself never applies it and forms no plugs. 32 lines.
void IntroBaselinePage(Console& con) { PrintPage(con, kIntroBaselinePage); }

// Second introduction page (clears the screen): AP cap, windscreen, hood and
// the reference projectile whose hood and windscreen set the base weights. 26 lines.
void IntroCoveringsPage(Console& con) {
  con.ClearScreen();
  PrintPage(con, kIntroCoveringsPage);
}

// Third introduction page (clears the screen): the two selectable caps, the
// hard/tough/soft classes and the cap-weight sensitivity of the shattered cap
// effect. The nose height limit is informative only: the intact cap effect is
// whatever the user selects. 36 lines.
void IntroCapsPage(Console& con) {
  con.ClearScreen();
  PrintPage(con, kIntroCapsPage);
}

// Fourth introduction page (clears the screen): the true NBL, base-first
// penetration and its M79 conditions, exit angle, deflection and remaining
// velocity. The printed condition T/D <= 0.25 includes 0.25; the nose-first
// rule of the model excludes it. 37 lines.
void IntroTrueNblPage(Console& con) {
  con.ClearScreen();
  PrintPage(con, kIntroTrueNblPage);
}

}  // namespace nbl
