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
  source.Show(Cue::AfterDiameter, in, res);
  source.Number(kWeightPrompt, in);
  if (SizeMemo* sizes = source.Sizes()) {
    DeriveSizeQuantities(in, res, *sizes);
  } else {
    DeriveSizeQuantities(in, res);
  }
  source.Show(Cue::AfterSize, in, res);
}

void AskPlateThickness(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Number(kThicknessPrompt, in);
  SettlePlateThickness(in, res);
  source.Show(Cue::AfterThickness, in, res);
}

void AskQuality(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Number(kQualityPrompt, in);
  source.Show(Cue::AfterQuality, in, res);
}

void AskElongation(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Number(kElongationPrompt, in);
  source.Show(Cue::AfterElongation, in, res);
}

void AskObliquity(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Number(kObliquityPrompt, in);
  SettleObliquity(in, res);
  source.Show(Cue::AfterObliquity, in, res);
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
    source.Show(Cue::NoWindscreen, in, res);
    return;
  }
  source.Show(answer.empty ? Cue::WindscreenKept : Cue::WindscreenEntered, in, res);
  source.Number(kWindscreenMultiplierPrompt, in);
}

bool AskHood(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Show(Cue::BeforeHood, in, res);
  const Answer answer = source.Number(kHoodWeightPrompt, in);
  if (SettleHood(in, res)) {
    source.Show(answer.empty ? Cue::HoodKept : Cue::HoodEntered, in, res);
    return true;
  }
  source.Show(Cue::NoHood, in, res);
  return false;
}

bool AskCapWeight(AnswerSource& source, RunInputs& in, RunResults& res) {
  const Answer answer = source.Number(kCapWeightPrompt, in);
  if (!SettleCapWeight(in, res, !answer.empty)) {
    source.Show(Cue::NoCap, in, res);
    return false;
  }
  source.Show(answer.empty ? Cue::CapKept : Cue::CapEntered, in, res);
  return true;
}

// ---- The questions of an AP cap in use -------------------------------------
// They give the cap values CAPBASEPCT, CAPMULT, DECAPPED, SHATOBF, TSHATOB,
// EDGEMINT and EDGEHIT.

namespace {

// A soft/tough cap, else whether its edge is deeply notched or its face very
// hard; sets SOFTCAP and CAPMULT.
void AskCapHardness(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Show(Cue::BeforeHardness, in, res);
  if (source.YesNo(Question::SoftCap)) {
    AnswerCapHardness(in, true, false);
    source.Show(Cue::SoftCapAnswered, in, res);
    return;
  }
  source.Show(Cue::BeforeNotch, in, res);
  AnswerCapHardness(in, false, source.YesNo(Question::Notched));
}

// The shatter thickness at normal; TSHATOB is computed again from it, and a
// plate at least that thick decaps too.
void AskShatterThickness(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Show(Cue::BeforeShatterThickness, in, res);
  const Answer answer = source.Number(kShatterThicknessPrompt, in);
  SettleShatterThickness(in, res, !answer.empty, answer.entry);
  source.Show(answer.empty ? Cue::ShatterThicknessKept : Cue::ShatterThicknessEntered, in, res);
}

void AskIntactCap(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Show(Cue::BeforeIntactCap, in, res);
  const bool allowed = source.YesNo(Question::IntactCap);
  AnswerIntactCap(in, allowed);
  if (!allowed) return;
  source.Show(Cue::BeforeIntactMultiplier, in, res);
  source.Number(kIntactMultiplierPrompt, in);
}

}  // namespace

void AskCapQuestions(AnswerSource& source, RunInputs& in, RunResults& res) {
  // ENTER passes the cap number only while a cap is selected.
  source.Number(kCapNumberPrompt, in);
  SettleCapNumber(in, res);

  AskCapHardness(source, in, res);

  source.Show(Cue::BeforeDecapping, in, res);
  source.Number(kDecappingPrompt, in);
  SettleDecapping(in, res);

  source.Show(Cue::BeforeShatteredMultiplier, in, res);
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
    source.Show(Cue::SoftCapHasNoEdge, in, res);
    return;
  }
  source.Show(Cue::BeforeCapEdge, in, res);
  const bool allowed = source.YesNo(Question::CapEdge);
  AnswerCapEdge(in, res, allowed);
  if (!allowed) {
    source.Show(Cue::EdgeNotAllowed, in, res);
    return;
  }
  source.Show(Cue::BeforeEdgeDrop, in, res);
  source.Number(kEdgeDropPrompt, in);
  source.Show(Cue::BeforeEdgeMultiplier, in, res);
  source.Number(kEdgeMultiplierPrompt, in);
  SettleEdgeEffect(in, res);
}

// ---- Outside NBL and striking velocity -------------------------------------

void AskOutsideNbl(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Show(Cue::BeforeOutsideNbl, in, res);
  source.Number(kOutsideNblPrompt, in);
  SettleOutsideNbl(in);
  source.Show(Cue::AfterOutsideNbl, in, res);
}

void AskVelocity(AnswerSource& source, RunInputs& in, RunResults& res) {
  source.Show(Cue::BeforeVelocity, in, res);
  source.Number(kVelocityPrompt, in);
}

}  // namespace nbl
