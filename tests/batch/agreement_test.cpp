// The batch program and the interactive program agree: every case is run
// through the batch program's work (a CSV row) and typed into the whole
// interactive program (a dialog script on a scripted console), and each
// figure of the report must be the batch row's, as the report shows it.
#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cases/input_columns.h"
#include "batch_harness.h"
#include "entry/case_entries.h"
#include "entry/order_of_asking.h"
#include "numeric/number_text.h"
#include "numeric/numeric.h"
#include "program/program.h"
#include "console/scripted_console.h"

namespace nbl::test {
namespace {

// A case: the entries typed, by input column; a column not listed is ENTER
// (a yes/no answer not listed is N).
using Entries = std::vector<std::pair<std::string, std::string>>;

const std::vector<Entries> kCases = {
    {},  // start-up values
    {{"T", "1"}, {"OB", "30"}, {"V", "2000"}},
    // Base-first region, a penetration below the nose-first NBL.
    {{"T", "0.3"}, {"OB", "70"}, {"V", "855"}},
    // Nose-first above 45 degrees: energy NBL, exit angle, remaining velocity.
    {{"T", "1.5"}, {"OB", "60"}, {"V", "3000"}},
    {{"D", "6"},
     {"WT", "105"},
     {"T", "5.5"},
     {"QUAL", "1.1"},
     {"PE", "20"},
     {"OB", "47.5"},
     {"V", "2100"}},
    // A small projectile with its 5-decimal weight.
    {{"D", "0.5"}, {"WT", "0.123456"}, {"T", "0.4"}, {"OB", "20"}, {"V", "2800"}},
    // Windscreens: torn off on a 1-caliber plate; crushed on a very thin
    // plate (0.02 caliber, multiplier below 0.75), and strong enough there
    // to stay undamaged.
    {{"T", "1"}, {"OB", "40"}, {"WSPCT", "5"}, {"WSMULT", "1.2"}, {"V", "2500"}},
    {{"T", "0.06"}, {"WSPCT", "5"}, {"WSMULT", "0.5"}, {"V", "1500"}},
    {{"T", "0.06"}, {"WSPCT", "5"}, {"WSMULT", "0.8"}, {"V", "1500"}},
    // Hoods: separated, destroyed.
    {{"T", "0.2415"}, {"HOODPCT", "5.2"}, {"V", "1500"}},
    {{"T", "1.2"}, {"OB", "30"}, {"HOODPCT", "8"}, {"V", "1500"}},
    // AP caps: shattered with the edge effect, decapped with the intact effect, soft.
    {{"OB", "50"}, {"CAPPCT", "20"}, {"CAPNUM", "1"}, {"EDGEON", "Y"}, {"V", "1500"}},
    {{"T", "1"},
     {"OB", "57.5"},
     {"CAPPCT", "20"},
     {"CAPNUM", "1"},
     {"INTACTON", "Y"},
     {"INTMULT", "1.5"}},
    {{"T", "0.6"},
     {"OB", "62"},
     {"WSPCT", "3"},
     {"CAPPCT", "13.9"},
     {"CAPNUM", "2"},
     {"NOTCHED", "Y"},
     {"TDECAP", "0.25"},
     {"TSHAT0", "0"},
     {"INTACTON", "Y"},
     {"EDGEON", "Y"},
     {"EDGEDROP", "-20"},
     {"EDGETMULT", "2"},
     {"V", "2600"}},
    {{"T", "2"},
     {"OB", "35"},
     {"CAPPCT", "10"},
     {"CAPNUM", "2"},
     {"SOFTCAP", "Y"},
     {"SHATMULT", "1.3"},
     {"TSHAT0", "0"},
     {"V", "1900"}},
    // An outside NBL; a true NBL above the largest velocity; none at all.
    {{"OB", "60"}, {"USERNBL", "1000"}, {"V", "1500"}},
    {{"T", "18"}, {"V", "3500"}},
    {{"OB", "60"}, {"CAPPCT", "20"}, {"CAPNUM", "1"}, {"EDGEON", "Y"}, {"EDGEDROP", "-100"}},
    // Drops beyond 100 percent, occurring (60 degrees) and not (40).
    {{"OB", "60"}, {"CAPPCT", "20"}, {"CAPNUM", "1"}, {"EDGEON", "Y"}, {"EDGEDROP", "-150"}},
    {{"OB", "40"}, {"CAPPCT", "20"}, {"CAPNUM", "1"}, {"EDGEON", "Y"}, {"EDGEDROP", "-150"}},
    {{"OB", "60"},
     {"CAPPCT", "20"},
     {"CAPNUM", "1"},
     {"EDGEON", "Y"},
     {"EDGEDROP", "-3.4028235e38"}},
    // Every effects multiplier at 10 on a thin plate: the effect line breaks
    // before its total.
    {{"T", "0.1"},
     {"PE", "15"},
     {"OB", "50"},
     {"WSPCT", "25"},
     {"WSMULT", "10"},
     {"CAPPCT", "50"},
     {"CAPNUM", "2"},
     {"NOTCHED", "Y"},
     {"TDECAP", "0.0301"},
     {"SHATMULT", "10"},
     {"TSHAT0", "1"},
     {"INTACTON", "Y"},
     {"INTMULT", "10"},
     {"EDGEON", "Y"},
     {"EDGEDROP", "-12.345"},
     {"EDGETMULT", "0.1001"},
     {"V", "2000"}},
};

std::optional<std::string> Entry(const Entries& e, std::string_view column) {
  for (const auto& [name, value] : e) {
    if (name == column) return value;
  }
  return std::nullopt;
}

// The case as the batch program reads it from its cells.
CaseInputs CaseOf(const Entries& e) {
  CaseInputs c;
  for (const InputColumn& column : kInputColumns) {
    const std::optional<std::string> text = Entry(e, column.name);
    if (!text) continue;
    if (column.number != nullptr) c.*column.number = std::stod(*text);
    if (column.flag != nullptr) c.*column.flag = *text == "Y";
  }
  return c;
}

// The case's answers, taken down as keystrokes at the interactive program:
// a line for each prompt the order of asking reaches (ENTER for a column not
// given), a key for each yes/no question.
class Keystrokes {
 public:
  Keystrokes(const Entries& e, const CaseInputs& c) : e_(e), given_(c) {}

  Answer Number(const NumberPrompt& prompt, RunInputs& in) {
    for (const InputColumn& column : kInputColumns) {
      if (column.prompt == &prompt) keys_ += Entry(e_, column.name).value_or("") + "\n";
    }
    return given_.Number(prompt, in);
  }
  bool YesNo(Question question) {
    const bool yes = given_.YesNo(question);
    keys_ += yes ? "Y" : "N";
    return yes;
  }
  void Show(Cue, const RunInputs&, const RunResults&) {}
  SizeMemo* Sizes() { return nullptr; }
  const std::string& Keys() const { return keys_; }

 private:
  const Entries& e_;
  CaseAnswers given_;
  std::string keys_;
};

// The keystrokes of the case at the interactive program: no more
// introduction, the case's answers in the order of asking, the key for the
// report and a no to another run.
std::string DialogScript(const Entries& e) {
  const CaseInputs c = CaseOf(e);
  Keystrokes keys(e, c);
  RunInputs in;
  RunResults res;
  SetDefaults(in, res);
  AskRunEntries(keys, in, res);
  return "N" + keys.Keys() + "KN";
}

std::string CsvInput(const Entries& e) {
  std::string header, row;
  for (const auto& [name, value] : e) {
    header += (header.empty() ? "" : ",") + name;
    row += (row.empty() ? "" : ",") + value;
  }
  // An input without any line is the one case of start-up values.
  if (e.empty()) return "";
  return header + "\n" + row + "\n";
}

// The report of one run, line by line.
class Report {
 public:
  explicit Report(const std::string& output) {
    const std::size_t begin = output.find("BEGIN OUTPUTS:");
    std::size_t pos = begin;
    while (pos != std::string::npos && pos < output.size()) {
      const std::size_t end = output.find('\n', pos);
      lines_.push_back(output.substr(pos, end - pos));
      pos = end == std::string::npos ? end : end + 1;
    }
  }

  // The word after the label on the first line holding it; none when no
  // line holds it.
  std::optional<std::string> WordAfter(const std::string& label) const {
    for (const std::string& line : lines_) {
      const std::size_t at = line.find(label);
      if (at == std::string::npos) continue;
      std::size_t i = line.find_first_not_of(' ', at + label.size());
      if (i == std::string::npos) return "";
      return line.substr(i, line.find(' ', i) - i);
    }
    return std::nullopt;
  }

  bool Has(const std::string& text) const {
    for (const std::string& line : lines_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::vector<std::string> lines_;
};

// The report's word for a figure: the printed number, without its blanks.
std::string Printed(float v) {
  const std::string text = FormatNumber(v);
  return text.substr(text[0] == ' ' ? 1 : 0, text.size() - (text[0] == ' ' ? 2 : 1));
}

// A figure of the report and the batch column it shows, as the report
// rounds it for printing.
struct Figure {
  const char* label;
  const char* column;
  float (*shown)(float) = [](float v) { return v; };
};

const Figure kFigures[] = {
    {"***TRUE Navy Ballistic Limit   =", "TN"},
    {"***M79  Navy Ballistic Limit   =", "NBLM79", [](float v) { return whole(v); }},
    {"(V/TN) Ratio =", "VTN"},
    {"True NBL Energy/Unit Hole Volume =", "KEDENS", [](float v) { return whole(v); }},
    {"DITTO X [COS(OB)]^2              =", "KEDENSNORM", [](float v) { return whole(v); }},
    {"ENERGY NBL =", "ENBL"},
    {"Exit Angle (EX)              =", "EX"},
    {"Deflection Angle (DEF=OB-EX) =", "DEF"},
    {"Remaining Velocity (VR)      =", "VR"},
    {"Penetrator Weight > NBL =", "PENWT"},
    {"Actual Plate Thickness =", "T", [](float v) { return round3(v); }},
};

TEST(BatchAgreesWithTheDialog, EveryFigureOfTheReport) {
  for (const Entries& e : kCases) {
    const std::string script = DialogScript(e);
    SCOPED_TRACE("dialog script: " + script);
    ScriptedConsole con(script);
    RunProgram(con);
    const Report report(con.Output());

    const BatchRun run = RunBatchOn(CsvInput(e));
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const Table table(run.out);
    ASSERT_EQ(table.Rows(), 1u);

    for (const Figure& f : kFigures) {
      SCOPED_TRACE(f.column);
      const std::string& cell = table.At(0, f.column);
      const std::optional<std::string> word = report.WordAfter(f.label);
      if (cell.empty()) {
        // Not a figure of this case: the line is missing or says UNDEFINED.
        EXPECT_TRUE(!word || *word == "UNDEFINED") << *word;
      } else {
        ASSERT_TRUE(word.has_value()) << "the report has no line " << f.label;
        EXPECT_EQ(*word, Printed(f.shown(table.Number(0, f.column))));
      }
    }

    // Nose-first NBL and its ratio: a figure only where base-first
    // penetration is possible; otherwise the report names the true NBL.
    const std::optional<std::string> nf = report.WordAfter("(Nose-First) =");
    ASSERT_TRUE(nf.has_value());
    if (*nf == "TRUE") {
      EXPECT_TRUE(table.At(0, "NF").empty() || table.At(0, "NF") == table.At(0, "TN"));
    } else {
      EXPECT_EQ(*nf, Printed(table.Number(0, "NF")));
      EXPECT_EQ(report.WordAfter("(NF/TN) Ratio ="), Printed(table.Number(0, "NFTN")));
    }

    // The effect line's total, the verdict and the fate of each covering.
    const std::optional<std::string> total = report.WordAfter(">TOTAL=");
    if (total) {
      EXPECT_EQ(*total, Printed(table.Number(0, "EFFTOTAL")));
    }
    const std::map<std::string, std::string> verdicts = {
        {"no-penetration", "COMPLETE PENETRATION DID NOT OCCUR"},
        {"base-first", "A BASE-FIRST PENETRATION OCCURRED"},
        {"nose-first", "A NOSE-FIRST PENETRATION OCCURRED"},
        {"above-maximum", "TRUE NBL ABOVE MAXIMUM STRIKING VELOCITY"},
    };
    EXPECT_TRUE(report.Has(verdicts.at(table.At(0, "VERDICT")))) << table.At(0, "VERDICT");
    const std::map<std::string, std::string> fates = {
        {"attached", " attached (penetrates)"},    {"separated", " separated (penetrates)"},
        {"decapped", " decapped (penetrates)"},    {"destroyed", " destroyed on plate face"},
        {"shattered", " shattered on plate face"},
    };
    for (const auto& [column, covering] : std::vector<std::pair<std::string, std::string>>{
             {"WSFATE", "-- Windscreen"}, {"HOODFATE", "-- Hood"}, {"CAPFATE", "-- AP Cap"}}) {
      const std::string& fate = table.At(0, column);
      if (fate == "none") {
        EXPECT_FALSE(report.Has(covering)) << column;
      } else {
        EXPECT_TRUE(report.Has(covering + fates.at(fate))) << column << " " << fate;
      }
    }
  }
}

}  // namespace
}  // namespace nbl::test
