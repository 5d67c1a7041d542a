// The geometry of the immune zone: the obliquity at which a falling shell
// meets a belt and a deck, from its angle of fall, the armour's slope and
// the target angle.
//
// Angles in degrees. The angle of fall is measured below the horizontal;
// the target angle is the angle between the line of fire and the ship's
// beam (0: broadside, 90: bow-on).
#pragma once

#include "entry/prompts.h"

namespace nbl {

// The obliquities the model takes, those of the obliquity entry: a plate
// struck more obliquely is not computed (and counts as not penetrated).
inline constexpr double kMinModelObliquity = kObliquityPrompt.legal.low;
inline constexpr double kMaxModelObliquity = kObliquityPrompt.legal.high;

// The belt's obliquity: the angle between the shell's path and the belt's
// normal, cos OB = cos(fall) cos(inclination) cos(target angle) -
// sin(fall) sin(inclination), the exact angle. The inclination is from the
// vertical, positive when the top of the belt leans outward (towards the
// incoming shell, so that a falling shell meets it more obliquely), negative
// when it leans inward. Broadside this is fall + inclination.
double BeltObliquity(double fall, double inclination, double targetAngle);

// The deck's obliquity: the angle between the shell's path and the deck's
// normal. A flat deck: 90 - fall, whatever the target angle. A deck sloping
// down towards the ship's side by `slope` degrees (positive: down towards
// the side the shell comes from): cos OB = sin(fall) cos(slope) +
// cos(fall) sin(slope) cos(target angle), the exact angle.
double DeckObliquity(double fall, double slope, double targetAngle);

// True when the model computes a plate struck at this obliquity (0 to 80
// degrees; 80 itself is taken as 79.9999 by the obliquity entry).
bool ModelTakesObliquity(double obliquity);

}  // namespace nbl
