// The input columns of the batch program: one per entry of the dialog, in
// the order of asking, each with its prompt, its field as used and its unit.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "cases/case_run.h"
#include "cases/units.h"
#include "entry/number_prompt.h"
#include "entry/prompts.h"
#include "records/run_inputs.h"

namespace nbl {

struct InputColumn {
  std::string_view name;
  std::optional<double> CaseInputs::*number;  // null for a yes/no answer
  bool CaseInputs::*flag;                     // null for a number
  const NumberPrompt* prompt;                 // null for a yes/no answer
  float RunInputs::*used;                     // the field as used; null for NOTCHED
  Quantity quantity;
  std::string_view meaning;
};

inline constexpr std::size_t kInputColumnCount = 23;

inline constexpr std::array<InputColumn, kInputColumnCount> kInputColumns = {{
    {"D", &CaseInputs::D, nullptr, &kDiameterPrompt, &RunInputs::D, Quantity::Length,
     "projectile diameter"},
    {"WT", &CaseInputs::WT, nullptr, &kWeightPrompt, &RunInputs::WT, Quantity::Weight,
     "projectile total weight"},
    {"T", &CaseInputs::T, nullptr, &kThicknessPrompt, &RunInputs::T, Quantity::Length,
     "plate thickness"},
    {"QUAL", &CaseInputs::QUAL, nullptr, &kQualityPrompt, &RunInputs::QUAL, Quantity::None,
     "plate quality factor T(STS)/T(plate)"},
    {"PE", &CaseInputs::PE, nullptr, &kElongationPrompt, &RunInputs::PE, Quantity::None,
     "percent elongation of the armour metal (above 25 counts as 25)"},
    {"OB", &CaseInputs::OB, nullptr, &kObliquityPrompt, &RunInputs::OB, Quantity::None,
     "obliquity, degrees (80 counts as 79.9999)"},
    {"WSPCT", &CaseInputs::WSPCT, nullptr, &kWindscreenWeightPrompt, &RunInputs::WSPCT,
     Quantity::None, "windscreen weight, percent of WT"},
    {"WSMULT", &CaseInputs::WSMULT, nullptr, &kWindscreenMultiplierPrompt, &RunInputs::WSMULT,
     Quantity::None, "windscreen effects multiplier (with a windscreen)"},
    {"HOODPCT", &CaseInputs::HOODPCT, nullptr, &kHoodWeightPrompt, &RunInputs::HOODPCT,
     Quantity::None, "hood weight, percent of WT (a hood excludes a cap)"},
    {"CAPPCT", &CaseInputs::CAPPCT, nullptr, &kCapWeightPrompt, &RunInputs::CAPPCT, Quantity::None,
     "AP cap weight, percent of WT (without a hood)"},
    {"CAPNUM", &CaseInputs::CAPNUM, nullptr, &kCapNumberPrompt, &RunInputs::CAPNUM, Quantity::None,
     "example cap, 1 (6-in Mk 35-5) or 2 (Army 76mm M62), needed with a cap"},
    {"SOFTCAP", nullptr, &CaseInputs::SOFTCAP, nullptr, &RunInputs::SOFTCAP, Quantity::None,
     "yes: the cap is soft/tough, under 350 Brinell everywhere"},
    {"NOTCHED", nullptr, &CaseInputs::NOTCHED, nullptr, nullptr, Quantity::None,
     "yes: a hard cap deeply notched, or of face hardness >= 600 Brinell"},
    {"TDECAP", &CaseInputs::TDECAP, nullptr, &kDecappingPrompt, &RunInputs::TDECAP, Quantity::None,
     "decapping plate thickness, calibers"},
    {"SHATMULT", &CaseInputs::SHATMULT, nullptr, &kShatteredMultiplierPrompt, &RunInputs::SHATMULT,
     Quantity::None, "shattered AP cap effects multiplier"},
    {"TSHAT0", &CaseInputs::TSHAT0, nullptr, &kShatterThicknessPrompt, &RunInputs::TSHAT0,
     Quantity::None,
     "cap shatter plate thickness at normal, calibers (0 or less: the cap's default, 0.33 for "
     "a soft cap, 0.66 for cap 1, 0.528 for cap 2)"},
    {"INTACTON", nullptr, &CaseInputs::INTACTON, nullptr, &RunInputs::INTACTON, Quantity::None,
     "yes: the intact cap effect is allowed"},
    {"INTMULT", &CaseInputs::INTMULT, nullptr, &kIntactMultiplierPrompt, &RunInputs::INTMULT,
     Quantity::None, "intact AP cap effects multiplier (with INTACTON)"},
    {"EDGEON", nullptr, &CaseInputs::EDGEON, nullptr, &RunInputs::EDGEON, Quantity::None,
     "yes: the cap edge effect is allowed (hard caps)"},
    {"EDGEDROP", &CaseInputs::EDGEDROP, nullptr, &kEdgeDropPrompt, &RunInputs::EDGEDROP,
     Quantity::None, "percent NBL change of the cap edge effect (with EDGEON)"},
    {"EDGETMULT", &CaseInputs::EDGETMULT, nullptr, &kEdgeMultiplierPrompt, &RunInputs::EDGETMULT,
     Quantity::None, "multiplier of the edge effect's minimum plate thickness (with EDGEON)"},
    {"USERNBL", &CaseInputs::USERNBL, nullptr, &kOutsideNblPrompt, &RunInputs::USERNBL,
     Quantity::Velocity, "bare-nosed NBL from another source (0: the M79 model)"},
    {"V", &CaseInputs::V, nullptr, &kVelocityPrompt, &RunInputs::V, Quantity::Velocity,
     "striking velocity"},
}};

// The index of the input column of that name (case-insensitive), if any.
std::optional<std::size_t> FindInputColumn(std::string_view name);

// The column's start-up value (what a missing column or an empty cell keeps).
float StartUpValue(const InputColumn& column);

}  // namespace nbl
