// The stages of the entry dialog, in the order RunEntryDialog runs them.
// Each takes the console and the two records, asks its prompts, prints its
// lines and notes, and derives its values.
#pragma once

#include "console/console.h"
#include "records/run_results.h"
#include "records/run_inputs.h"

namespace nbl {

// Diameter, weight, the size quantities and the printed thickness limits.
void EnterProjectile(Console& con, RunInputs& in, RunResults& res);

// TD of the kept thickness, the thickness prompt, the caliber limits, the
// printed TD and the quality note.
void EnterPlateThickness(Console& con, RunInputs& in, RunResults& res);

// Quality factor, then the elongation note.
void EnterQuality(Console& con, RunInputs& in);

// Percent elongation (above 25 becomes 25, with its echo).
void EnterElongation(Console& con, RunInputs& in);

// Obliquity (80 becomes 79.9999), the obliquity quantities and the note on
// the plate thickness used for the coverings.
void EnterObliquity(Console& con, RunInputs& in, RunResults& res);

// Windscreen, hood, AP cap and every cap question.
void EnterCoverings(Console& con, RunInputs& in, RunResults& res);

// Windscreen weight and, for a windscreen, its multiplier.
void EnterWindscreen(Console& con, RunInputs& in);

// Hood weight; true when a hood is in use (the cap entries are then reset
// and no cap question is asked).
bool EnterHood(Console& con, RunInputs& in, RunResults& res);

// Cap weight; true when a cap is in use (else the cap entries are reset).
bool EnterCapWeight(Console& con, RunInputs& in, RunResults& res);

// The questions of a cap in use: number, hardness, decapping, shattered
// cap, shatter thickness, intact cap and cap edge, with the cap values.
void EnterCapQuestions(Console& con, RunInputs& in, RunResults& res);

// The cap edge question of a hard cap and, on a yes, its drop, multiplier
// and minimum thickness; the edge defaults for a soft cap or a no.
void EnterCapEdge(Console& con, RunInputs& in, RunResults& res);

// The velocity note and the outside bare-nosed NBL.
void EnterOutsideNbl(Console& con, RunInputs& in);

// The striking velocity.
void EnterVelocity(Console& con, RunInputs& in);

}  // namespace nbl
