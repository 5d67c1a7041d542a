// The order of asking of one run: projectile, plate, obliquity, nose
// coverings, outside NBL, striking velocity.
#include "entry/order_of_asking.h"

#include "entry/entry_rules.h"
#include "entry/prompts.h"
#include "model/size_and_obliquity.h"

namespace nbl {

void AskRunEntries(AnswerSource& source, RunInputs& in, RunResults& res) {
  AskProjectile(source, in, res);
  AskPlateThickness(source, in, res);
  AskQuality(source, in, res);
  AskElongation(source, in, res);
  AskObliquity(source, in, res);
  AskCoverings(source, in, res);
  AskOutsideNbl(source, in, res);
  AskVelocity(source, in, res);
}

// ---- Projectile and plate ----------------------------------------------

void AskProjectile(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Number(kDiameterPrompt, in);
  source.AtCue(Cue::AfterDiameter, in, res);
  source.Number(kWeightPrompt, in);
  if (SizeMemo* sizes = source.Sizes()) {
    DeriveSizeQuantities(in, res, *sizes);
  } else {
    DeriveSizeQuantities(in, res);
  }
  source.AtCue(Cue::AfterSize, in, res);
}

void AskPlateThickness(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Number(kThicknessPrompt, in);
  SettlePlateThickness(in, res);
  source.AtCue(Cue::AfterThickness, in, res);
}

void AskQuality(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Number(kQualityPrompt, in);
  source.AtCue(Cue::AfterQuality, in, res);
}

void AskElongation(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Number(kElongationPrompt, in);
  source.AtCue(Cue::AfterElongation, in, res);
}

void AskObliquity(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Number(kObliquityPrompt, in);
  SettleObliquity(in, res);
  source.AtCue(Cue::AfterObliquity, in, res);
}

// ---- Nose coverings ------------------------------------------------------
// A hood and an AP cap exclude each other: a hood in use resets the cap
// entries and skips every cap question.

void AskCoverings(AnswerSource& source, RunInputs& in, RunResults& res) {
  AskWindscreen(source, in, res);
  if (AskHood(source, in, res)) return;
  if (!AskCapWeight(source, in, res)) return;
  AskCapQuestions(source, in, res);
}

void AskWindscreen(AnswerSource& source, RunInputs& in, RunResults& res) {
  const Answer answer = source.Number(kWindscreenWeightPrompt, in);
  if (!SettleWindscreen(in)) {
    source.AtCue(Cue::NoWindscreen, in, res);
    return;
  }
  source.AtCue(answer.empty ? Cue::WindscreenKept : Cue::WindscreenEntered, in, res);
  source.Number(kWindscreenMultiplierPrompt, in);
}

bool AskHood(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.AtCue(Cue::BeforeHood, in, res);
  const Answer answer = source.Number(kHoodWeightPrompt, in);
  if (SettleHood(in, res)) {
    source.AtCue(answer.empty ? Cue::HoodKept : Cue::HoodEntered, in, res);
    return true;
  }
  source.AtCue(Cue::NoHood, in, res);
  return false;
}

bool AskCapWeight(AnswerSource& source, RunInputs& in, RunResults& res) {
  const Answer answer = source.Number(kCapWeightPrompt, in);
  if (!SettleCapWeight(in, res, !answer.empty)) {
    source.AtCue(Cue::NoCap, in, res);
    return false;
  }
  source.AtCue(answer.empty ? Cue::CapKept : Cue::CapEntered, in, res);
  return true;
}

// ---- The questions of an AP cap in use -------------------------------------
// They give the cap values CAPBASEPCT, CAPMULT, DECAPPED, SHATOBF, TSHATOB,
// EDGEMINT and EDGEHIT.

namespace {

// A soft/tough cap, else whether its edge is deeply notched or its face very
// hard; sets SOFTCAP and CAPMULT.
void AskCapHardness(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.AtCue(Cue::BeforeHardness, in, res);
  if (source.YesNo(Question::SoftCap)) {
    AnswerCapHardness(in, true, false);
    source.AtCue(Cue::SoftCapAnswered, in, res);
    return;
  }
  source.AtCue(Cue::BeforeNotch, in, res);
  AnswerCapHardness(in, false, source.YesNo(Question::Notched));
}

// The shatter thickness at normal; TSHATOB is computed again from it, and a
// plate at least that thick decaps too.
void AskShatterThickness(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.AtCue(Cue::BeforeShatterThickness, in, res);
  const Answer answer = source.Number(kShatterThicknessPrompt, in);
  SettleShatterThickness(in, res, !answer.empty, answer.entry);
  source.AtCue(answer.empty ? Cue::ShatterThicknessKept : Cue::ShatterThicknessEntered, in, res);
}

void AskIntactCap(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.AtCue(Cue::BeforeIntactCap, in, res);
  const bool allowed = source.YesNo(Question::IntactCap);
  AnswerIntactCap(in, allowed);
  if (!allowed) return;
  source.AtCue(Cue::BeforeIntactMultiplier, in, res);
  source.Number(kIntactMultiplierPrompt, in);
}

}  // namespace

void AskCapQuestions(AnswerSource& source, RunInputs& in, RunResults& res) {
  // ENTER passes the cap number only while a cap is selected.
  source.Number(kCapNumberPrompt, in);
  SettleCapNumber(in, res);

  AskCapHardness(source, in, res);

  source.AtCue(Cue::BeforeDecapping, in, res);
  source.Number(kDecappingPrompt, in);
  SettleDecapping(in, res);

  source.AtCue(Cue::BeforeShatteredMultiplier, in, res);
  source.Number(kShatteredMultiplierPrompt, in);
  SettleShatterObliquity(in, res);

  AskShatterThickness(source, in, res);
  AskIntactCap(source, in, res);
  AskCapEdge(source, in, res);
}

void AskCapEdge(AnswerSource& source, RunInputs& in, RunResults& res) {
  // A soft cap has no edge effect; the question is asked of hard caps only.
  if (in.SOFTCAP == 1.0f) {
    AnswerCapEdge(in, res, false);
    source.AtCue(Cue::SoftCapHasNoEdge, in, res);
    return;
  }
  source.AtCue(Cue::BeforeCapEdge, in, res);
  const bool allowed = source.YesNo(Question::CapEdge);
  AnswerCapEdge(in, res, allowed);
  if (!allowed) {
    source.AtCue(Cue::EdgeNotAllowed, in, res);
    return;
  }
  source.AtCue(Cue::BeforeEdgeDrop, in, res);
  source.Number(kEdgeDropPrompt, in);
  source.AtCue(Cue::BeforeEdgeMultiplier, in, res);
  source.Number(kEdgeMultiplierPrompt, in);
  SettleEdgeEffect(in, res);
}

// ---- Outside NBL and striking velocity -------------------------------------

void AskOutsideNbl(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.AtCue(Cue::BeforeOutsideNbl, in, res);
  source.Number(kOutsideNblPrompt, in);
  SettleOutsideNbl(in);
  source.AtCue(Cue::AfterOutsideNbl, in, res);
}

void AskVelocity(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.AtCue(Cue::BeforeVelocity, in, res);
  source.Number(kVelocityPrompt, in);
}

}  // namespace nbl
