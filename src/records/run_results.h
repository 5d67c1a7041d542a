// RunResults: every value computed in a run.
//
// One instance lives for the whole program; each field is written by the
// one routine that defines it and lives until the next run overwrites it
// (TD05STEP and TD05FRAC deliberately survive runs below 45 degrees). Every
// real is a float, flags hold 1 or 0, steps are reals holding whole numbers.
#pragma once

namespace nbl {

// The verdict line of the report.
enum class PenetrationVerdict {
  AboveMaximum,           // TN above the largest striking velocity, 3500 ft/s
  NoCompletePenetration,  // V/TN < 1
  BaseFirst,              // 1 <= V/TN < NF/TN
  NoseFirst,              // V/TN >= NF/TN
};

struct RunResults {
  // Entry dialog: plate thickness in calibers and the AP cap values.
  float TD = 0;          // T / D stored, then rounded to 3 decimals
  float CAPBASEPCT = 0;  // baseline weight % of the selected cap
  float DECAPPED = 0;    // flag: the plate knocks the cap off
  float SHATOBF = 0;     // cap #1 shatter thickness at OB, calibers
  float TSHATOB = 0;     // cap shatter plate thickness at OB, calibers
  float EDGEMINT = 0;    // minimum thickness for the cap edge effect, calibers
  float EDGEHIT = 0;     // flag: the cap edge effect occurs

  // Baseline NBL.
  float WD3 = 0;       // WT / D^3, pounds per cubic inch
  float DSCALE = 0;    // D / 3
  float SIZEFAC = 0;   // (1 - 0.04 LOG(DSCALE)) ^ 0.5
  float OBRAD = 0;     // OB in radians
  float COSOB = 0;     // COS(OBRAD)
  float COS2OB = 0;    // COSOB ^ 2
  float TDRAW = 0;     // T / D, not rounded
  float OB25STEP = 0;  // 2.5-degree step of OB in the table used
  float OB25FRAC = 0;  // position of OB within that step
  float TD05STEP = 0;  // 0.05-caliber step of TDRAW (set only from 45 degrees)
  float TD05FRAC = 0;  // position of TDRAW within that step
  float OBFAC = 0;     // obliquity factor
  float OBTERM = 0;    // OBFAC / COSOB
  int BAND = 0;        // thickness band, 1 to 11
  float BANDCOEF = 0;  // power-law coefficient of the band, ft/s
  float BANDEXP = 0;   // power-law exponent of the band
  float BANDCORR = 0;  // half-sine band correction, 1 outside corrected bands
  float DPE = 0;       // diameter for the elongation effect, 8 to 18 inches
  float NBLM79 = 0;    // bare-nosed baseline NBL, ft/s

  // Windscreen and hood effects.
  float PENWT = 0;          // penetrator weight, pounds
  float HOODDESTROYED = 0;  // flag: hood peeled off on the plate face
  float WSDESTROYED = 0;    // flag: windscreen torn off or destroyed
  float OBSTEP = 0;         // INT(OB / 5), obliquity column
  float OBFRAC = 0;         // position of OB between columns
  float TDSTEP = 0;         // thickness row of the covering grids
  float TDFRAC = 0;         // position of TD between rows
  float HOODVAL = 0;        // hood grid value
  float WSVAL = 0;          // windscreen grid value
  float HOODEFF = 0;        // hood effect, fraction of the bare-nosed NBL
  float WSEFF = 0;          // windscreen effect, fraction

  // AP cap effects.
  float CAPEFF = 0;        // shattered or intact cap effect, fraction
  float CAPSHATTERED = 0;  // flag: the cap shattered on the plate face
  float CAPRATIO = 0;      // CAPPCT / CAPBASEPCT
  float CAPRATIOM1 = 0;    // CAPRATIO - 1, stored
  float INTSTEP = 0;       // INT((OB - 40) / 2.5)
  float INTFRAC = 0;       // position of OB within that step

  // True NBL and penetration mode.
  float TNRAW = 0;  // true NBL before rounding, ft/s
  float TN = 0;     // true NBL, whole ft/s
  float NFRAW = 0;  // nose-first NBL before rounding
  float NF = 0;     // nose-first NBL, whole ft/s
  int PENMODE = 0;  // 0, -1 (never base-first), 1 (V < NF), -2 (V >= NF)
  float NFTN = 0;   // NF / TN, 4 decimals
  float VTN = 0;    // V / TN, 4 decimals
  PenetrationVerdict verdict = PenetrationVerdict::NoCompletePenetration;
  // Whether TN came out a finite positive value; not when it is zero or
  // negative (a huge negative edge drop, say): the run then has no ratios,
  // energy figures or exit results. A flag of the program, not of the model.
  bool trueNblDefined = true;

  // Energy NBL, exit angle and remaining velocity.
  float KEDENS = 0;      // KE at TNRAW per cubic inch of the normal hole
  float KEDENSNORM = 0;  // KEDENS x COS2OB
  float ENBLRAW = 0;     // NBL used for the exit results, ft/s
  float ENBL = 0;        // whole energy NBL (TN when not computed)
  float ENBLTN = 0;      // ENBL / TN, 4 decimals
  float EXRAW = 0;       // exit angle, degrees
  float EX = 0;          // exit angle, 1 decimal
  float DEFRAW = 0;      // deflection, degrees
  float DEFRAD = 0;      // deflection, radians
  float DEF = 0;         // deflection, 1 decimal
  float VRRAW = 0;       // remaining velocity, ft/s
  float VR = 0;          // remaining velocity, whole ft/s

  // Report.
  float EDGEUSED = 0;  // % NBL drop used for the cap edge effect
};

}  // namespace nbl
