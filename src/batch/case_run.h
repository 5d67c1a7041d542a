// One run of the model without a console: the user's entries in, every
// result out.
//
// RunCase takes the entries of one run as they would be typed at the
// dialog's prompts, in the order of asking, and the answers to its yes/no
// questions as flags. It judges and rounds every entry with the prompts' own
// descriptors (JudgeEntry), applies the dialog's rules between the prompts
// (limits, resets, cap values), then runs the covering loss and the whole
// computation, and sets EDGEUSED as the report does. Each case starts from
// the start-up values: it is the first run of a fresh program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "records/run_results.h"
#include "records/run_inputs.h"
#include "outcome/run_figures.h"

namespace nbl {

// One case as the user gives it. Each number is the entry typed at its
// prompt, in the model's units (inches, pounds, ft/s, degrees, percent,
// calibers); none stands for ENTER alone: the start-up value is kept and not
// judged. An entry for a prompt the dialog does not reach in this case (the
// windscreen multiplier without a windscreen, every cap entry with a hood or
// without a cap, the edge entries of a soft cap...) is not read.
struct CaseInputs {
  std::optional<double> D, WT, T, QUAL, PE, OB;
  std::optional<double> WSPCT, WSMULT, HOODPCT, CAPPCT, CAPNUM;
  std::optional<double> TDECAP, SHATMULT, TSHAT0, INTMULT, EDGEDROP, EDGETMULT;
  std::optional<double> USERNBL, V;
  // The yes/no answers, read only where the dialog asks them.
  bool SOFTCAP = false;   // the cap is soft/tough (under 350 Brinell everywhere)
  bool NOTCHED = false;   // a hard cap deeply notched or of face hardness >= 600 Brinell
  bool INTACTON = false;  // the intact cap effect is allowed
  bool EDGEON = false;    // the cap edge effect is allowed (hard caps only)
};

// The first entry the dialog would refuse, in the order of asking.
struct EntryError {
  std::string_view column;  // the field's name, e.g. "OB"
  bool missing = false;     // ENTER where it is not accepted (no cap number selected)
  double entry = 0;         // the entry refused (model units), unless missing
  std::string legal;        // the legal entries in words (DescribeLegalEntries)
};

// Everything one case gives. When `error` is set the case did not run and
// only `error` is meaningful.
struct CaseResult {
  std::optional<EntryError> error;
  RunInputs in;          // the entries as used: rounded, limited, reset as the dialog leaves them
  bool NOTCHED = false;  // the notch answer as used (false when not asked)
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

// True when the case's striking velocity completely penetrates the plate:
// the verdict is a base-first or a nose-first penetration.
bool Penetrates(const CaseResult& r);

}  // namespace nbl
