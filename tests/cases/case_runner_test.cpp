// The one plan and runner of cases with a sink of the caller's own: every
// case handed over once, at its place, blocks delivered in case order on
// any number of threads; a row that cannot be read is one failed case; a
// delivery can stop the run and a sink's fault reaches the caller.
#include "cases/case_runner.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "cases/input_columns.h"
#include "cases/sweep.h"

namespace nbl {
namespace {

// What a sink saw of each case, by its index.
struct Seen {
  long long caseNumber = -1;
  long long row = -1;
  bool ran = false;
  float TN = 0;
  std::string error;
};

class RecordingSink : public CaseSink {
 public:
  RecordingSink(std::vector<Seen>& seen, std::vector<std::vector<long long>>& slots)
      : seen_(seen), slots_(slots) {}
  void Case(std::size_t slot, const CaseOutcome& c) override {
    Seen& s = seen_.at(static_cast<std::size_t>(c.index));
    s.caseNumber = c.caseNumber;
    s.row = c.row;
    s.ran = c.result != nullptr;
    if (c.result != nullptr) s.TN = c.result->res.TN;
    s.error = std::string(c.error);
    slots_.at(slot).push_back(c.index);
  }

 private:
  std::vector<Seen>& seen_;
  std::vector<std::vector<long long>>& slots_;
};

// Two rows of V over a sweep of OB, the second row's T not a number.
CasePlan TwoRowsOverObliquities() {
  CasePlan plan;
  plan.rows = 3;
  plan.firstCase = 10;
  plan.rowNumbers = {2, 3, 4};
  std::string error;
  EXPECT_TRUE(AddTextColumn(
      plan, *FindInputColumn("T"), 3,
      [](std::size_t i) { return std::string_view(i == 1 ? "thick" : "1.5"); }, error));
  static const double kV[] = {1500, 2000, 2500};
  EXPECT_TRUE(AddNumberColumn(plan, *FindInputColumn("V"), kV, error));
  const std::optional<Sweep> sweep = ParseSweep("OB=0:70:10", error);
  plan.axes.push_back({sweep->column, sweep, {}});
  EXPECT_TRUE(PlanCases(plan, 1000, error)) << error;
  return plan;
}

TEST(CaseRunner, HandsEveryCaseOnceAtItsPlaceAndDeliversBlocksInOrder) {
  const CasePlan plan = TwoRowsOverObliquities();
  ASSERT_EQ(plan.cases, 8 + 1 + 8);
  std::vector<Seen> reference;
  for (unsigned jobs : {1u, 3u}) {
    // Small blocks, so that several threads share the run.
    RunShape shape = ShapeRun(plan.cases, jobs);
    shape.blockCases = 2;
    shape.blocks = (plan.cases + 1) / 2;
    std::vector<Seen> seen(static_cast<std::size_t>(plan.cases));
    std::vector<std::vector<long long>> slots(shape.slots);
    long long next = 0;
    EXPECT_TRUE(RunCases(
        plan, shape, [&] { return std::make_unique<RecordingSink>(seen, slots); },
        [&](const CaseBlock& b) {
          EXPECT_EQ(b.first, next);
          std::vector<long long> expected;
          for (long long k = b.first; k < b.end; ++k) expected.push_back(k);
          EXPECT_EQ(slots[b.slot], expected);
          slots[b.slot].clear();
          next = b.end;
          return true;
        }));
    EXPECT_EQ(next, plan.cases);
    for (std::size_t k = 0; k < seen.size(); ++k) {
      EXPECT_EQ(seen[k].caseNumber, 10 + static_cast<long long>(k));
    }
    EXPECT_EQ(seen[0].row, 2);
    EXPECT_TRUE(seen[7].ran);
    EXPECT_EQ(seen[8].row, 3);
    EXPECT_FALSE(seen[8].ran);
    EXPECT_EQ(seen[8].error, "column T, value 'thick': not a number");
    EXPECT_EQ(seen[9].row, 4);
    EXPECT_TRUE(seen[9].ran);
    // A faster shot against the same plate needs no higher NBL: the same TN
    // at the same obliquity whatever V.
    EXPECT_EQ(seen[0].TN, seen[9].TN);
    if (jobs == 1) {
      reference = seen;
    } else {
      for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_EQ(seen[k].TN, reference[k].TN) << k;
    }
  }
}

TEST(CaseRunner, ADeliveryStopsTheRunAndASinkFaultReachesTheCaller) {
  const CasePlan plan = TwoRowsOverObliquities();
  for (unsigned jobs : {1u, 4u}) {
    RunShape shape = ShapeRun(plan.cases, jobs);
    shape.blockCases = 1;
    shape.blocks = plan.cases;
    std::vector<Seen> seen(static_cast<std::size_t>(plan.cases));
    std::vector<std::vector<long long>> slots(shape.slots);
    long long delivered = 0;
    EXPECT_FALSE(RunCases(
        plan, shape, [&] { return std::make_unique<RecordingSink>(seen, slots); },
        [&](const CaseBlock& b) {
          slots[b.slot].clear();
          return ++delivered < 3;
        }));
    EXPECT_EQ(delivered, 3);

    class Faulty : public CaseSink {
      void Case(std::size_t, const CaseOutcome& c) override {
        if (c.index == 5) throw std::runtime_error("sink fault");
      }
    };
    EXPECT_THROW(RunCases(
                     plan, shape, [] { return std::make_unique<Faulty>(); },
                     [](const CaseBlock&) { return true; }),
                 std::runtime_error);
  }
}

// Threads beyond the cores the process may run on only take turns (and,
// woken for every block, cost the system more than they compute): a run
// asked for 4096 jobs has at most one thread per core, and always one.
TEST(CaseRunner, ThreadsAreAtMostTheCores) {
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  const unsigned cores = static_cast<unsigned>(CPU_COUNT(&set));
  for (const unsigned jobs : {1u, 2u, 64u, 1024u, 4096u}) {
    const RunShape shape = ShapeRun(1000000, jobs);
    EXPECT_GE(shape.threads, 1u) << jobs;
    EXPECT_LE(shape.threads, std::min(jobs, cores)) << jobs;
    EXPECT_GE(shape.slots, shape.threads) << jobs;
  }
  EXPECT_EQ(ShapeRun(1000000, 4096).threads, cores);
  EXPECT_EQ(ShapeRun(1, 4096).threads, 1u);
}

TEST(EntryMemo, KeepsAThicknessJudgementOnlyForTheSameDiameter) {
  // 10 inches is 3.3 calibers of a 3-inch shot, 10 of a 1-inch one (above
  // the 6 allowed): a kept judgement must not carry over to another D.
  EntryMemo memo;
  CaseResult r;
  for (int pass = 0; pass < 2; ++pass) {
    RunCase({.D = 3, .T = 10}, memo, r);
    EXPECT_FALSE(r.error);
    RunCase({.D = 1, .T = 10}, memo, r);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->column, "T");
  }
}

TEST(CasePlan, JudgesEachCellOnceAndRefusesWhatDoesNotFit) {
  std::string error;
  CasePlan plan;
  plan.rows = 2;
  const double ob[] = {0, 30, 60};
  EXPECT_FALSE(AddNumberColumn(plan, *FindInputColumn("OB"), ob, error));
  EXPECT_EQ(error, "column OB: 3 values for 2 rows");
  const double soft[] = {1, 0.5};
  EXPECT_TRUE(AddNumberColumn(plan, *FindInputColumn("SOFTCAP"), soft, error));
  EXPECT_FALSE(AddNumberColumn(plan, *FindInputColumn("softcap"), soft, error));
  EXPECT_EQ(error, "column SOFTCAP given twice");
  const double inf[] = {INFINITY};
  EXPECT_TRUE(AddNumberColumn(plan, *FindInputColumn("V"), inf, error));
  EXPECT_TRUE(PlanCases(plan, 100, error));
  EXPECT_EQ(plan.cases, 2);
  EXPECT_EQ(plan.RowError(0), "column V, value 'inf': not a number");
  EXPECT_NE(plan.RowError(1).find("SOFTCAP"), std::string::npos) << plan.RowError(1);

  CasePlan big;
  big.rows = 3;
  big.axes.push_back({*FindInputColumn("OB"), std::nullopt, std::vector<double>(5, 10.0)});
  EXPECT_FALSE(PlanCases(big, 14, error));
  EXPECT_EQ(error, "more than 14 cases");
  EXPECT_TRUE(PlanCases(big, 15, error));
}

}  // namespace
}  // namespace nbl
