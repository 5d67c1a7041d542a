#include "batch/batch_run.h"

#include <memory>
#include <string>
#include <vector>

#include "cases/case_runner.h"
#include "cases/plan_run.h"
#include "cases/output_row.h"
#include "cases/probability_row.h"
#include "cases/sampled_run.h"

namespace nbl {

namespace {

struct FailedCase {
  long long caseNumber = 0;
  long long row = 0;
  std::string message;
};

// The output of one block of cases: the text of its rows, and its failed
// cases (the messages of the first few). Each slot is written by one thread
// at a time: on a cache line of its own, so that threads filling
// neighbouring slots do not take the line from each other at every case.
struct alignas(64) BlockOutput {
  RowText text;
  long long rows = 0;
  long long failed = 0;
  std::vector<FailedCase> shown;
};

// One thread's rows: each case's cells formatted into its block's text.
class TextSink : public PlanSink {
 public:
  TextSink(const BatchOptions& options, const PlanRun& run, std::vector<BlockOutput>& blocks,
           std::unique_ptr<RowFormatter> formatter, CellSet written)
      : options_(options),
        run_(run),
        blocks_(blocks),
        formatter_(std::move(formatter)),
        written_(written) {}

  void Case(std::size_t slot, const PlanCase& c) override {
    BlockOutput& out = blocks_[slot];
    if (c.plain != nullptr) {
      // The entry cells that hold what they held in this thread's case
      // before (most of a sweep's) are not filled again.
      const OutputCase row = c.plain->Row();
      const CellSet same = SameEntryCells(row, options_.solveThickness, last_);
      const CellSet kept =
          FillRow(row, options_.units, options_.solveThickness, cells_, written_ & ~same);
      formatter_->RowKeeping(cells_, same | kept, out.text);
    } else {
      FillPlanRow(run_, c, options_.units, cells_);
      last_.ran = false;  // the next plain case's entries are not this row's
      formatter_->Row(cells_, out.text);
    }
    ++out.rows;
    if (c.Failed() && out.failed++ < kShownFailures) {
      out.shown.push_back({c.CaseNumber(), c.Row(), std::string(c.Error())});
    }
  }

 private:
  const BatchOptions& options_;
  const PlanRun& run_;
  std::vector<BlockOutput>& blocks_;
  std::unique_ptr<RowFormatter> formatter_;
  CellSet written_;  // the cells the table writes
  std::vector<Cell> cells_;
  LastEntries last_;
};

}  // namespace

void BatchMessages::Failure(long long row, long long caseNumber, std::string_view message) {
  if (shown_ >= kShownFailures) return;
  progress_.Erase();
  std::fprintf(err_, "nbl-batch: row %lld, case %lld: %.*s\n", row, caseNumber,
               static_cast<int>(message.size()), message.data());
  ++shown_;
}

void RunBatchCases(const BatchOptions& options, const CasePlan& plan, const TableColumns& columns,
                   TableWriter& writer, BatchMessages& messages, BatchTally& tally) {
  const PlanRun run{&plan, options.sampled ? &options.sampling : nullptr, options.jobs};
  const RunShape shape = ShapePlanRun(run);
  const CellSet written = options.sampled ? kEveryCell : columns.Written(options.pivot.has_value());
  std::vector<BlockOutput> blocks(shape.slots);
  const PlanRunEnd end = RunPlan(
      run, shape,
      [&] { return std::make_unique<TextSink>(options, run, blocks, writer.Formatter(), written); },
      [&](const CaseBlock& done) {
        BlockOutput& block = blocks[done.slot];
        for (const FailedCase& f : block.shown) messages.Failure(f.row, f.caseNumber, f.message);
        tally.failed += block.failed;
        writer.Rows(block.text.View(), block.rows);
        tally.done += block.rows;
        messages.Done(tally.done);
        block.text.Clear();
        block.rows = 0;
        block.failed = 0;
        block.shown.clear();
        return true;
      });
  tally.Merge(end);
}

}  // namespace nbl
