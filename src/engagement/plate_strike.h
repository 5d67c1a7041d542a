// One plate struck by the shell: the batch program's case for it (the
// shell's entries, the plate's, the obliquity and the striking velocity),
// run through the model as nbl-batch runs it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cases/output_row.h"
#include "cases/table_case.h"
#include "cases/units.h"
#include "records/run_inputs.h"

namespace nbl {

// A plate in the table's units: thickness in inches or mm, quality factor,
// percent elongation.
struct Plate {
  double T = 0;
  double QUAL = kStartUpInputs.QUAL;  // the dialog's start-up values
  double PE = kStartUpInputs.PE;
};

struct PlateStrike {
  double obliquity = 0;     // as the geometry gives it, degrees
  bool computed = false;    // false: the obliquity is outside the model's 0 to 80 degrees
  TableCase values{};       // the case in the table's units (for a message)
  CaseInputs inputs{};      // the case given to the model, in its units
  TableCaseRun run;         // the model's run (when computed)
  bool penetrated = false;  // computed, and completely penetrated (base or nose first)
};

// The striking velocity the model is given is the velocity's whole number
// (nbl::whole, ft/s), since the velocity entry takes whole numbers only.
// True when the velocity entry takes that whole number.
bool ModelTakesVelocity(double velocityFps);

// The velocity entry's range in words, in ft/s and m/s, for a refusal.
std::string VelocityRangeText();

// Runs the case of the plate at that obliquity and striking velocity (ft/s).
// Beyond 80 degrees nothing is run. A refused entry leaves run.error set.
// `memo`, when given, keeps the entries' judgements from run to run (one
// per thread).
PlateStrike StrikePlate(const TableCase& shell, Units units, const Plate& plate, double obliquity,
                        double velocityFps, EntryMemo* memo = nullptr);

// The thickest plate of the strike's quality and elongation that the
// strike's velocity completely penetrates at its obliquity (the batch
// program's --solve T). Not solved (kind NotSolved) when the strike was not
// computed or failed.
struct Defeated {
  SolveKind kind = SolveKind::NotSolved;
  CaseResult result;  // the run at the thickness found (result.in.T, inches)
};
Defeated ThicknessDefeated(const PlateStrike& strike, Units units, EntryMemo* memo = nullptr);

// The shell's entries: the batch program's projectile and covering columns.
// The plate and impact columns (T, QUAL, PE, OB, USERNBL, V) belong to each
// plate and range; none of them may be given. The refusal of the first such
// column given ("column T: a plate's entry, ..."), empty when there is none:
// the one rule of nbl-zone's shell file, the studies and the Python calls.
std::string PlateColumnInShellError(const TableCase& shell);

// The shell from CSV text in the batch program's input format: a header and
// one row. False, with `error` set, for a table that is not one row, a cell
// that is not a value of its column, a plate column given, or a row of
// nbl-batch's output marked failed (its ERROR is the message).
bool ReadShellTable(std::string_view text, TableCase& shell, std::string& error);

// Sets a column of a case by name (which must be an input column).
void SetColumn(TableCase& values, std::string_view name, std::optional<double> value);
std::optional<double> GetColumn(const TableCase& values, std::string_view name);

}  // namespace nbl
