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

// Belt: cos OB = cos(fall + inclination) cos(target); deck: cos OB =
// sin(fall) cos(slope) + cos(fall) sin(slope) cos(target).
const GeometryCase kCases[] = {
    {"broadside, level fire", 0, 0, 0, 0, 90},
    {"broadside, vertical belt, flat deck", 10, 0, 0, 10, 80},
    {"top of the belt leaning out adds to the fall", 10, 19, 0, 29, 61},
    {"top leaning in takes from it", 10, -19, 0, 9, 99},
    {"top leaning in, steep fall", 30, -10, 0, 20, 70},
    // cos OB = cos 20 x cos 45 = 0.664463; the flat deck ignores the target angle.
    {"vertical belt, 45 degrees off the beam", 20, 0, 45, 48.3588567320902, 70},
    {"level fire 60 degrees off the beam", 0, 0, 60, 60, 90},
    // cos OB = cos 29 x cos 30 = 0.757433.
    // Deck: sin 10 cos 19 + cos 10 sin 19 cos 30 = 0.441809.
    {"inclined belt off the beam", 10, 19, 30, 40.760716068705904, 63.77774012951477},
    {"bow-on: the belt is struck edge-on", 25, 0, 90, 90, 65},
    // Deck: sin 25 cos 19 = 0.399597.
    {"bow-on, inclined belt, sloped deck", 25, 19, 90, 90, 66.44723653441437},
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
