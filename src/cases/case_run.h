// One run of the model without a console: the user's entries in, every
// result out.
//
// RunCase takes the entries of one run as they would be typed at the
// dialog's prompts (CaseInputs), and the answers to its yes/no questions as
// flags. It enters them in the dialog's order of asking (EnterCase: every
// entry judged with its prompt's descriptor, the dialog's rules between the
// prompts), then runs the whole computation of the run. Each case starts
// from the start-up values: it is the first run of a fresh program.
#pragma once

#include <optional>

#include "entry/case_entries.h"
#include "outcome/run_figures.h"
#include "records/run_inputs.h"
#include "records/run_results.h"

namespace nbl {

// Everything one case gives. When `error` is set the case did not run and
// only `error` is meaningful.
struct CaseResult {
  std::optional<EntryError> error;
  RunInputs in;          // the entries as used: rounded, limited, reset as the dialog leaves them
  bool NOTCHED = false;  // the notch answer as used (false when not asked)
  EntrySet asked = 0;    // the entries the dialog asks in this case (by place in kCaseEntries),
                         // up to and with a refused one
  RunResults res;        // every computed value, EDGEUSED as the report sets it

  // Which figures have a meaning in this run; the others hold placeholders.
  bool trueNblDefined = false;  // TN positive: VTN, KEDENS, KEDENSNORM
  bool noseFirstNbl = false;    // NF and NFTN (the M79 model, with a true NBL)
  bool energyNbl = false;       // ENBL (nose-first above 45 degrees)
  bool exitResults = false;     // EX, DEF, VR (complete penetration, not base-first)

  CoveringFate windscreen = CoveringFate::None;
  CoveringFate hood = CoveringFate::None;
  CoveringFate cap = CoveringFate::None;
  float effectTotal = 0;  // the effect line's total, percent (EffectTotal)
};

CaseResult RunCase(const CaseInputs& c);
// The same, reusing the judgements of earlier cases kept in `memo` (one per
// thread): for runs of many cases that share most entries.
void RunCase(const CaseInputs& c, EntryMemo& memo, CaseResult& r);

// True when the case's striking velocity completely penetrates the plate:
// the verdict is a base-first or a nose-first penetration.
bool Penetrates(const CaseResult& r);

}  // namespace nbl
