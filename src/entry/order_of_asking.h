// The order of asking: every entry of one run, the rules between the
// entries, and the points where a front end shows its notes and echoes.
//
// Written once, against an answer source: the console dialog answers with
// the user's lines and keys and prints its notes at the cues; a file of cases
// answers with its cells and shows nothing. Whatever the source, the records
// come out of the same sequence, so every front end leaves them alike.
#pragma once

#include "entry/number_prompt.h"
#include "model/size_and_obliquity.h"
#include "records/run_inputs.h"
#include "records/run_results.h"

namespace nbl {

// How a numeric prompt was left.
struct Answer {
  bool empty;   // ENTER alone: the field kept, unjudged and unrounded
  float entry;  // the converted entry of the legal line (before rounding)
};

// The yes/no questions, in the order of asking.
enum class Question {
  SoftCap,    // is the cap soft/tough, under 350 Brinell everywhere?
  Notched,    // a hard cap deeply notched, or of face hardness >= 600 Brinell?
  IntactCap,  // is the intact cap effect allowed?
  CapEdge,    // is the cap edge effect allowed? (hard caps only)
};

// The points of the sequence where the console dialog shows its notes, the
// limits it has just derived and the echoes of kept covering weights; named
// for what has just happened or what comes next.
enum class Cue {
  // Projectile, plate and obliquity.
  AfterDiameter,    // before the weight
  AfterSize,        // the size quantities derived; the thickness limits known
  AfterThickness,   // TD settled
  AfterQuality,     // before the elongation
  AfterElongation,  // before the obliquity
  AfterObliquity,   // the obliquity settled, before the coverings
  // Windscreen and hood.
  NoWindscreen,
  WindscreenKept,     // in use, its weight kept by ENTER; the multiplier follows
  WindscreenEntered,  // in use, its weight entered; the multiplier follows
  BeforeHood,
  HoodKept,     // in use by ENTER: no cap question follows
  HoodEntered,  // in use, entered: the cap entries were reset
  NoHood,
  // AP cap.
  NoCap,
  CapKept,     // in use by ENTER; the cap questions follow
  CapEntered,  // in use, entered: any hood weight zeroed
  BeforeHardness,
  SoftCapAnswered,  // a yes to the soft cap question: no notch question
  BeforeNotch,
  BeforeDecapping,
  BeforeShatteredMultiplier,
  BeforeShatterThickness,
  ShatterThicknessKept,     // TSHATOB computed again
  ShatterThicknessEntered,  // TSHAT0 and TSHATOB new
  BeforeIntactCap,
  BeforeIntactMultiplier,
  SoftCapHasNoEdge,  // the edge defaults restored without a question
  BeforeCapEdge,
  EdgeNotAllowed,  // a no: the edge defaults restored
  BeforeEdgeDrop,
  BeforeEdgeMultiplier,
  // Outside NBL and velocity.
  BeforeOutsideNbl,
  AfterOutsideNbl,  // USERNBL settled
  BeforeVelocity,
};

// Where the answers of one run come from.
class AnswerSource {
 public:
  // `showsCues`: whether the source shows anything at the cues; the
  // sequence passes the cues by for one that does not.
  explicit AnswerSource(bool showsCues = false) : showsCues_(showsCues) {}
  virtual ~AnswerSource() = default;

  // Answers the prompt: stores the kept, or the judged, value in its field
  // of `in` (JudgeEntry decides, an illegal entry storing the reset value)
  // and tells how the prompt was left.
  virtual Answer Number(const NumberPrompt& prompt, RunInputs& in) = 0;
  // Answers the question: true for yes.
  virtual bool YesNo(Question question) = 0;
  // Where the size quantities of earlier runs are kept (a source of many
  // cases); none: derived afresh.
  virtual SizeMemo* Sizes() { return nullptr; }
  // The sequence has reached the cue; the records are as it left them.
  virtual void Show(Cue cue, const RunInputs& in, const RunResults& res) {
    (void)cue;
    (void)in;
    (void)res;
  }

  // What the sequence calls at each cue: Show, for a source that shows cues.
  void AtCue(Cue cue, const RunInputs& in, const RunResults& res) {
    if (showsCues_) Show(cue, in, res);
  }

 private:
  bool showsCues_;
};

// Every entry of one run in the order of asking, with the values derived
// between them (TD, the size and obliquity quantities, the cap values). The
// records are not reset first: ENTER keeps what they hold.
void AskRunEntries(AnswerSource& source, RunInputs& in, RunResults& res);

// The stages of AskRunEntries, in order.
// Diameter, weight and the size quantities.
void AskProjectile(AnswerSource& source, RunInputs& in, RunResults& res);
// Thickness, TD and the caliber limits.
void AskPlateThickness(AnswerSource& source, RunInputs& in, RunResults& res);
void AskQuality(AnswerSource& source, RunInputs& in, RunResults& res);
// Percent elongation (above 25 becomes 25).
void AskElongation(AnswerSource& source, RunInputs& in, RunResults& res);
// Obliquity (80 becomes 79.9999) and the obliquity quantities.
void AskObliquity(AnswerSource& source, RunInputs& in, RunResults& res);
// Windscreen, hood, AP cap and every cap question.
void AskCoverings(AnswerSource& source, RunInputs& in, RunResults& res);
// Windscreen weight and, for a windscreen, its multiplier.
void AskWindscreen(AnswerSource& source, RunInputs& in, RunResults& res);
// Hood weight; true when a hood is in use (the cap entries are then reset
// and no cap question is asked).
bool AskHood(AnswerSource& source, RunInputs& in, RunResults& res);
// Cap weight; true when a cap is in use (else the cap entries are reset).
bool AskCapWeight(AnswerSource& source, RunInputs& in, RunResults& res);
// The questions of a cap in use: number, hardness, decapping, shattered
// cap, shatter thickness, intact cap and cap edge, with the cap values.
void AskCapQuestions(AnswerSource& source, RunInputs& in, RunResults& res);
// The cap edge question of a hard cap and, on a yes, its drop, multiplier
// and minimum thickness; the edge defaults for a soft cap or a no.
void AskCapEdge(AnswerSource& source, RunInputs& in, RunResults& res);
// The outside bare-nosed NBL (0 or less: the M79 model).
void AskOutsideNbl(AnswerSource& source, RunInputs& in, RunResults& res);
void AskVelocity(AnswerSource& source, RunInputs& in, RunResults& res);

}  // namespace nbl
