// nbl-batch: the NBL model for tables of cases, from the command line.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/help_text.h"
#include "batch/sweep.h"

namespace {

// The whole text of a file, or of standard input for "-"; false when it
// cannot be read.
bool ReadAll(const std::string& path, std::string& text) {
  std::FILE* in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  char block[65536];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, in)) > 0) text.append(block, n);
  const bool ok = !std::ferror(in);
  if (in != stdin) std::fclose(in);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "nbl-batch: the Navy Ballistic Limit model of nbl for many cases at once. Reads cases "
      "as CSV, runs each through the same entry rules and computation as the interactive "
      "program, and writes one row per case with the inputs as used and every result.",
      "nbl-batch"};
  app.get_formatter()->column_width(34);

  std::string inputPath = "-";
  std::string outputPath;
  std::string format = "csv";
  std::vector<std::string> sweepDefinitions;
  std::string solve;
  std::string units = "imperial";
  bool thickest = false;
  app.add_option("INPUT", inputPath, "CSV file of cases; - (the default) reads standard input");
  app.add_option("-o,--output", outputPath, "write the table to FILE instead of standard output")
      ->option_text("FILE");
  app.add_option("-f,--format", format,
                 "output format: csv (default) or json (an array of one object per case)")
      ->check(CLI::IsMember({"csv", "json"}))
      ->option_text("csv|json");
  app.add_option(
         "-s,--sweep", sweepDefinitions,
         "expand every case over the values FROM, FROM+STEP, ... TO of the input column NAME; "
         "repeatable: a grid, the first sweep varying slowest")
      ->allow_extra_args(false)
      ->option_text("NAME=FROM:TO:STEP");
  app.add_option("--solve", solve,
                 "replace each case's thickness by a plate (inches, to 0.001) that its striking "
                 "velocity completely penetrates while 0.001 inch more is not penetrated, found "
                 "by bisection (see SOLVING)")
      ->check(CLI::IsMember({"T"}))
      ->option_text("T");
  app.add_flag("--thickest", thickest,
               "with --solve T: try every plate of the grid above the bisection's boundary, so "
               "that T is the thickest penetrated plate even where the model is not monotone "
               "in thickness (one run per 0.001 inch; see SOLVING)")
      ->needs("--solve");
  app.add_option("-u,--units", units,
                 "units of the table: imperial (inches, pounds, ft/s; the default) or metric "
                 "(mm, kg, m/s)")
      ->check(CLI::IsMember({"imperial", "metric"}))
      ->option_text("imperial|metric");
  app.set_version_flag("--version", "nbl-batch 1.0");
  app.footer("\n" + nbl::BatchHelpText());

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here with status 0.
    return app.exit(e) == 0 ? nbl::kExitOk : nbl::kExitUsage;
  }

  nbl::BatchOptions options;
  options.format = format == "json" ? nbl::TableFormat::Json : nbl::TableFormat::Csv;
  options.units = units == "metric" ? nbl::Units::Metric : nbl::Units::Imperial;
  options.solveThickness = solve == "T";
  options.scanThickness = thickest;
  for (const std::string& definition : sweepDefinitions) {
    std::string error;
    const std::optional<nbl::Sweep> sweep = nbl::ParseSweep(definition, error);
    if (!sweep) {
      std::fprintf(stderr, "nbl-batch: %s\n", error.c_str());
      return nbl::kExitUsage;
    }
    for (const nbl::Sweep& other : options.sweeps) {
      if (other.column == sweep->column) {
        std::fprintf(stderr, "nbl-batch: --sweep %s: that column is swept twice\n", definition.c_str());
        return nbl::kExitUsage;
      }
    }
    if (options.solveThickness && definition.rfind("T=", 0) == 0) {
      std::fprintf(stderr, "nbl-batch: --sweep %s: the thickness is what --solve T finds\n",
                   definition.c_str());
      return nbl::kExitUsage;
    }
    options.sweeps.push_back(*sweep);
  }

  std::string input;
  if (!ReadAll(inputPath, input)) {
    std::fprintf(stderr, "nbl-batch: cannot read %s\n", inputPath.c_str());
    return nbl::kExitUsage;
  }
  std::FILE* out = stdout;
  if (!outputPath.empty()) {
    out = std::fopen(outputPath.c_str(), "wb");
    if (out == nullptr) {
      std::fprintf(stderr, "nbl-batch: cannot write %s\n", outputPath.c_str());
      return nbl::kExitUsage;
    }
  }
  const int status = nbl::RunBatch(options, input, out, stderr);
  if (out != stdout && std::fclose(out) != 0) {
    std::fprintf(stderr, "nbl-batch: cannot write %s\n", outputPath.c_str());
    return nbl::kExitUsage;
  }
  return status;
}
