// Baseline NBL: the bare-nosed M79 shot scaled to the run's projectile,
// plate and obliquity.
#pragma once

#include "records/run_results.h"
#include "records/run_inputs.h"
#include "model/model_tables.h"

namespace nbl {

// Reads D, WT; writes WD3 (lb/in^3), DSCALE, SIZEFAC. Called by the dialog
// right after the weight is settled.
void DeriveSizeQuantities(const RunInputs& in, RunResults& res);

// Reads OB, T, D; writes OBRAD (radians), COSOB, COS2OB, TDRAW (calibers).
// Called by the dialog right after the obliquity is settled.
void DeriveObliquityQuantities(const RunInputs& in, RunResults& res);

// Writes BAND, BANDCOEF, BANDEXP, BANDCORR.
void FindThicknessBand(const RunInputs& in, const ModelTables& tables, RunResults& res);

// Writes NBLM79 (ft/s), the obliquity factor with its lookup values
// (OB25STEP, OB25FRAC, OBFAC, OBTERM and, from 45 degrees up, TD05STEP and
// TD05FRAC) and the band values. Prints nothing.
void ComputeBaselineNbl(const RunInputs& in, const ModelTables& tables, RunResults& res);

}  // namespace nbl
