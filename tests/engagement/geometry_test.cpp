// The obliquity at the belt and the deck, against values worked by hand.
#include <gtest/gtest.h>

#include "engagement/obliquity.h"

namespace nbl {
namespace {

// `tilt` is both the belt's inclination and the deck's slope, each in its
// own sense (positive: the top of the belt out, the deck down towards the
// shell's side).
struct GeometryCase {
  const char* what;
  double fall, tilt, target;
  double belt, deck;  // degrees, worked by hand
};

// Belt: cos OB = cos(fall) cos(inclination) cos(target) - sin(fall)
// sin(inclination); deck: cos OB = sin(fall) cos(slope) + cos(fall)
// sin(slope) cos(target). Each plate at target angles 0, 30 and 60.
const GeometryCase kCases[] = {
    {"broadside, level fire", 0, 0, 0, 0, 90},
    {"broadside, vertical belt, flat deck", 10, 0, 0, 10, 80},
    {"top leaning in, steep fall", 30, -10, 0, 20, 70},
    {"level fire 60 degrees off the beam", 0, 0, 60, 60, 90},

    // Broadside the belt's obliquity is fall + inclination.
    {"top of the belt leaning out adds to the fall", 10, 19, 0, 29, 61},
    // Belt: 0.984808 x 0.945519 x 0.866025 - 0.173648 x 0.325568 = 0.749869.
    // Deck: 0.173648 x 0.945519 + 0.984808 x 0.325568 x 0.866025 = 0.441854.
    {"top out, 30 degrees off the beam", 10, 19, 30, 41.420992466956704, 63.77774012951477},
    // Belt: 0.984808 x 0.945519 x 0.5 - 0.056533 = 0.409043.
    // Deck: 0.164188 + 0.984808 x 0.325568 x 0.5 = 0.324499.
    {"top out, 60 degrees off the beam", 10, 19, 60, 65.85528741305413, 71.06479946860456},

    {"top of the belt leaning in takes from the fall", 10, -19, 0, 9, 99},
    // Belt: 0.806338 + 0.056533 = 0.862937; deck: 0.164188 - 0.277666 = -0.113479.
    {"top in, 30 degrees off the beam", 10, -19, 30, 30.351993662437792, 96.51591865223696},
    // Belt: 0.465574 + 0.056533 = 0.522111; deck: 0.164188 - 0.160311 = 0.003877.
    {"top in, 60 degrees off the beam", 10, -19, 60, 58.52601789911994, 89.7778891297257},

    // The sample's belt at 20000 yd: 18.8 degrees of fall, the top 19 out.
    {"sample belt broadside", 18.8, 19, 0, 37.8, 52.2},
    // Belt: 0.946649 x 0.945519 x 0.866025 - 0.322266 x 0.325568 = 0.670238.
    {"sample belt, 30 degrees off the beam", 18.8, 19, 30, 47.914581110812826, 55.1369920661532},
    // Belt: 0.946649 x 0.945519 x 0.5 - 0.104919 = 0.342618.
    {"sample belt, 60 degrees off the beam", 18.8, 19, 60, 69.96355599642816, 62.6898073932775},

    // A vertical belt: cos OB = cos(fall) cos(target); the flat deck ignores
    // the target angle.
    {"vertical belt, 30 degrees off the beam", 20, 0, 30, 35.531347762804174, 70},
    // cos OB = cos 20 x cos 45 = 0.664463.
    {"vertical belt, 45 degrees off the beam", 20, 0, 45, 48.3588567320902, 70},
    {"vertical belt, 60 degrees off the beam", 20, 0, 60, 61.9756793263953, 70},

    {"bow-on: a vertical belt is struck edge-on", 25, 0, 90, 90, 65},
    // Belt: -sin 25 sin 19 = -0.137592, the shell falling onto the top of a
    // belt leaning out from beyond its edge. Deck: sin 25 cos 19 = 0.399597.
    {"bow-on, inclined belt, sloped deck", 25, 19, 90, 97.9084744294153, 66.44723653441437},
};

TEST(Geometry, ObliquitiesWorkedByHand) {
  for (const GeometryCase& c : kCases) {
    EXPECT_NEAR(BeltObliquity(c.fall, c.tilt, c.target), c.belt, 1e-9) << c.what;
    EXPECT_NEAR(DeckObliquity(c.fall, c.tilt, c.target), c.deck, 1e-9) << c.what;
  }
}

TEST(Geometry, DeckSlopeAndTargetAngle) {
  EXPECT_NEAR(DeckObliquity(0, 0, 0), 90, 1e-9);
  EXPECT_NEAR(DeckObliquity(30, 0, 0), 60, 1e-9);
  EXPECT_NEAR(DeckObliquity(30, 0, 70), 60, 1e-9) << "a flat deck: the target angle does not count";
  EXPECT_NEAR(DeckObliquity(30, 10, 0), 50, 1e-9) << "sloping towards the shell: 90 - fall - slope";
  EXPECT_NEAR(DeckObliquity(30, -10, 0), 70, 1e-9) << "sloping away: 90 - fall + slope";
  // Bow-on the slope is across the line of fire: cos OB = sin 30 x cos 10.
  EXPECT_NEAR(DeckObliquity(30, 10, 90), 60.501295768896355, 1e-9);
}

TEST(Geometry, ModelTakesZeroToEightyDegrees) {
  EXPECT_TRUE(ModelTakesObliquity(0));
  EXPECT_TRUE(ModelTakesObliquity(80));
  EXPECT_FALSE(ModelTakesObliquity(80.0001));
  EXPECT_FALSE(ModelTakesObliquity(85));  // a deck at a 5-degree fall
  EXPECT_FALSE(ModelTakesObliquity(90));  // a belt bow-on
}

}  // namespace
}  // namespace nbl
