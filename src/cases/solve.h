// The inverse question: the thickest plate that a case's striking velocity
// completely penetrates.
//
// The thicknesses tried are the legal entries of the thickness prompt on the
// 0.001-inch grid (T/D from 0.001 to 6 calibers after rounding, as the
// prompt judges them; above 6 calibers the dialog's limit makes them the
// plate of 5.99999 calibers). "Penetrated" is the model's verdict: a
// base-first or a nose-first penetration.
//
// If the thickest legal plate is penetrated, that is the answer (Thickest).
// If the thinnest is not, there is none (None; the result shown is the
// thinnest plate's). Otherwise bisection on the grid keeps a penetrated
// thickness below a thickness not penetrated until they are 0.001 inch apart,
// and gives the penetrated one (Boundary): its TN is at most V and 0.001 inch
// more gives a TN above V. Where the model is not monotone in thickness
// (the cap edge effect lowering the NBL from its minimum thickness on, a
// covering lost or a cap shattered or knocked off at its caliber limit, the
// band corrections of the baseline), several such boundaries can exist;
// bisection gives one of them, not always the thickest. The scan (--thickest)
// then tries every grid plate above the one bisection found, from the thickest
// down, and gives the thickest penetrated plate of the grid.
#pragma once

#include "cases/case_run.h"
#include "cases/output_row.h"

namespace nbl {

struct SolvedCase {
  SolveKind kind = SolveKind::NotSolved;  // NotSolved when the case itself failed
  CaseResult result;                      // the run at the thickness found
};

// Solves for T; the case's own T entry is not read. With `scan`, the plate
// found is the thickest penetrated plate of the grid (one run per grid step
// above the bisection's boundary); without, one boundary found by bisection.
// `memo`, when given, keeps the entries' judgements from run to run (and
// from case to case: one per thread).
SolvedCase SolveThickness(CaseInputs c, bool scan = false, EntryMemo* memo = nullptr);

}  // namespace nbl
