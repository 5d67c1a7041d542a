#include "batch/case_run.h"

#include "effects/covering.h"
#include "entry/entry_rules.h"
#include "entry/number_prompt.h"
#include "entry/prompts.h"
#include "model/baseline.h"
#include "model/model_tables.h"
#include "outcome/exit_results.h"
#include "outcome/run_computation.h"

namespace nbl {

namespace {

// The model's tables, filled once and only read afterwards.
const ModelTables& Tables() {
  static const ModelTables tables = [] {
    ModelTables t;
    LoadModelTables(t);
    return t;
  }();
  return tables;
}

// How an entry was left, like the dialog's Answer.
struct Entered {
  bool entered = false;  // false: ENTER alone
  float entry = 0;       // the converted entry (before rounding)
};

// The prompts of one case: each entry judged by its prompt's descriptor and
// stored in the record; the first refused entry is kept and every later
// prompt is skipped.
class Prompts {
 public:
  Prompts(RunInputs& in, std::optional<EntryError>& error) : in_(in), error_(error) {}

  bool Failed() const { return error_.has_value(); }

  Entered Ask(const NumberPrompt& p, std::string_view column, const std::optional<double>& entry) {
    if (Failed()) return {};
    float& field = in_.*p.field;
    if (!entry) {
      // ENTER alone, accepted only where the prompt takes it.
      if (p.emptyNeedsPositive && !(field > 0.0f)) {
        error_ = EntryError{column, true, 0, DescribeLegalEntries(p)};
      }
      return {};
    }
    const EntryJudgement judged = JudgeEntry(p, *entry, in_);
    field = judged.value;
    if (!judged.legal) {
      error_ = EntryError{column, false, *entry, DescribeLegalEntries(p)};
      return {};
    }
    return {true, static_cast<float>(*entry)};
  }

 private:
  RunInputs& in_;
  std::optional<EntryError>& error_;
};

// The questions of a cap in use, in the dialog's order.
void EnterCap(const CaseInputs& c, Prompts& ask, CaseResult& r) {
  RunInputs& in = r.in;
  RunResults& res = r.res;
  ask.Ask(kCapNumberPrompt, "CAPNUM", c.CAPNUM);
  SettleCapNumber(in, res);
  AnswerCapHardness(in, c.SOFTCAP, c.NOTCHED);
  r.NOTCHED = !c.SOFTCAP && c.NOTCHED;
  ask.Ask(kDecappingPrompt, "TDECAP", c.TDECAP);
  SettleDecapping(in, res);
  ask.Ask(kShatteredMultiplierPrompt, "SHATMULT", c.SHATMULT);
  SettleShatterObliquity(in, res);
  const Entered shatter = ask.Ask(kShatterThicknessPrompt, "TSHAT0", c.TSHAT0);
  SettleShatterThickness(in, res, shatter.entered, shatter.entry);
  AnswerIntactCap(in, c.INTACTON);
  if (c.INTACTON) ask.Ask(kIntactMultiplierPrompt, "INTMULT", c.INTMULT);
  // A soft cap has no edge effect; the question is asked of hard caps only.
  const bool edge = in.SOFTCAP != 1.0f && c.EDGEON;
  AnswerCapEdge(in, res, edge);
  if (edge) {
    ask.Ask(kEdgeDropPrompt, "EDGEDROP", c.EDGEDROP);
    ask.Ask(kEdgeMultiplierPrompt, "EDGETMULT", c.EDGETMULT);
    SettleEdgeEffect(in, res);
  }
}

// The whole entry of one case, in the dialog's order of asking.
void Enter(const CaseInputs& c, CaseResult& r) {
  RunInputs& in = r.in;
  RunResults& res = r.res;
  Prompts ask(in, r.error);
  ask.Ask(kDiameterPrompt, "D", c.D);
  ask.Ask(kWeightPrompt, "WT", c.WT);
  DeriveSizeQuantities(in, res);
  ask.Ask(kThicknessPrompt, "T", c.T);
  SettlePlateThickness(in, res);
  ask.Ask(kQualityPrompt, "QUAL", c.QUAL);
  ask.Ask(kElongationPrompt, "PE", c.PE);
  ask.Ask(kObliquityPrompt, "OB", c.OB);
  SettleObliquity(in, res);

  ask.Ask(kWindscreenWeightPrompt, "WSPCT", c.WSPCT);
  if (SettleWindscreen(in)) ask.Ask(kWindscreenMultiplierPrompt, "WSMULT", c.WSMULT);
  ask.Ask(kHoodWeightPrompt, "HOODPCT", c.HOODPCT);
  if (!SettleHood(in, res)) {
    const Entered cap = ask.Ask(kCapWeightPrompt, "CAPPCT", c.CAPPCT);
    if (SettleCapWeight(in, res, cap.entered)) EnterCap(c, ask, r);
  }

  ask.Ask(kOutsideNblPrompt, "USERNBL", c.USERNBL);
  SettleOutsideNbl(in);
  ask.Ask(kVelocityPrompt, "V", c.V);
}

}  // namespace

CaseResult RunCase(const CaseInputs& c) {
  CaseResult r;
  SetDefaults(r.in, r.res);
  Enter(c, r);
  if (r.error) return r;

  RunInputs& in = r.in;
  RunResults& res = r.res;
  AssessCoveringLoss(in, res);
  ComputeRun(in, Tables(), res);
  res.EDGEUSED = EdgeUsed(in, res);

  r.trueNblDefined = res.TNDEFINED != 0.0f;
  r.noseFirstNbl = r.trueNblDefined && ComputesNoseFirstNbl(in);
  r.energyNbl = HasEnergyNbl(res);
  r.exitResults = HasExitResults(in, res);
  r.windscreen = WindscreenFate(in, res);
  r.hood = HoodFate(in, res);
  r.cap = CapFate(in, res);
  r.effectTotal = EffectTotal(res);
  return r;
}

bool Penetrates(const CaseResult& r) {
  return !r.error && (r.res.verdict == PenetrationVerdict::BaseFirst ||
                      r.res.verdict == PenetrationVerdict::NoseFirst);
}

}  // namespace nbl
