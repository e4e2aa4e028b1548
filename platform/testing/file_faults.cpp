// Fault injection for files: a failing or short Nth write and a disk that fills up after
// a number of bytes, so data-loss tests need no full disk; and the steps of the kernel
// calls (writes, flushes, renames, links, deletions), at which a test may end the process
// as a crash would, run an action as another program would, or make the step fail. The
// plans reach the kernel through its fault seam, installed as the layer loads.
#include <algorithm>
#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "kernel/fault_hooks.h"
#include "platform/testing.h"

namespace {

using platform::kernel::FileStep;
using platform::kernel::StepVerdict;
using platform::kernel::WriteVerdict;

struct PlannedFault {
  long long call = 0;          // the WriteFile call (1 = the first since the clear) it hits
  std::optional<DWORD> bytes;  // a short write of that many bytes; none: the call fails
};

constexpr size_t StepKinds = 5;

struct PlannedStep {
  std::optional<size_t> kind;  // a kind of step; none: steps of every kind count
  long long step = 0;          // the count of that kind (or of all steps) it hits
  enum { end, end_halfway, action, failure } what = end;
  std::function<void()> run;
  DWORD error = ERROR_SUCCESS;
};

struct FaultPlan {
  std::mutex lock;
  long long calls = 0;
  std::vector<PlannedFault> planned;
  std::optional<unsigned long long> budget;  // bytes left before the disk is full
  long long steps = 0;
  std::array<long long, StepKinds> steps_of{};
  std::vector<PlannedStep> planned_steps;
  bool in_action = false;  // an action's own file calls are not counted
};

FaultPlan& plan() {
  static FaultPlan p;
  return p;
}

void add_fault(int nth, std::optional<DWORD> bytes) {
  if (nth < 1) return;
  FaultPlan& p = plan();
  std::lock_guard guard(p.lock);
  p.planned.push_back({p.calls + nth, bytes});
}

// The testing API's kinds of step are the kernel's, in the same order.
size_t kind_index(platform::testing::FileStep kind) { return static_cast<size_t>(kind); }
static_assert(static_cast<size_t>(platform::testing::FileStep::remove) == static_cast<size_t>(FileStep::remove) &&
              static_cast<size_t>(platform::testing::FileStep::link) == static_cast<size_t>(FileStep::link) &&
              StepKinds == static_cast<size_t>(FileStep::remove) + 1);

void add_step(PlannedStep step, std::optional<size_t> kind, int nth) {
  if (nth < 1) return;
  FaultPlan& p = plan();
  std::lock_guard guard(p.lock);
  step.kind = kind;
  step.step = (kind ? p.steps_of[*kind] : p.steps) + nth;
  p.planned_steps.push_back(std::move(step));
}

// The plan for the step just counted, taken out of the list; none when nothing is planned.
std::optional<PlannedStep> take_planned(FaultPlan& p, size_t kind) {
  auto hit = std::find_if(p.planned_steps.begin(), p.planned_steps.end(), [&](const PlannedStep& s) {
    return s.kind ? (*s.kind == kind && s.step == p.steps_of[kind]) : s.step == p.steps;
  });
  if (hit == p.planned_steps.end()) return std::nullopt;
  PlannedStep taken = std::move(*hit);
  p.planned_steps.erase(hit);
  return taken;
}

// Counts one WriteFile call of `requested` bytes and decides its fate.
WriteVerdict next_write(size_t requested) {
  FaultPlan& p = plan();
  std::lock_guard guard(p.lock);
  long long call = ++p.calls;
  auto hit = std::find_if(p.planned.begin(), p.planned.end(), [&](const PlannedFault& f) { return f.call == call; });
  if (hit != p.planned.end()) {
    WriteVerdict v = hit->bytes ? WriteVerdict{std::min<size_t>(requested, *hit->bytes), false} : WriteVerdict{0, true};
    p.planned.erase(hit);
    return v;
  }
  if (!p.budget) return {requested, false};
  size_t allowed = static_cast<size_t>(std::min<unsigned long long>(requested, *p.budget));
  *p.budget -= allowed;
  return {allowed, allowed < requested};
}

// Counts one step and carries out what a test planned for it: a planned end of the
// process happens here (for a write planned to end halfway, the kernel writes
// `end_after` bytes and ends it), an action runs here, before the step.
StepVerdict at_step(FileStep step, size_t write_size) {
  FaultPlan& p = plan();
  std::optional<PlannedStep> planned;
  {
    std::lock_guard guard(p.lock);
    if (p.in_action) return {};
    auto kind = static_cast<size_t>(step);
    ++p.steps;
    ++p.steps_of[kind];
    planned = take_planned(p, kind);
    if (planned && planned->what == PlannedStep::action) p.in_action = true;
  }
  if (!planned) return {};
  switch (planned->what) {
    case PlannedStep::end: platform::kernel::end_process_as_crash();
    case PlannedStep::end_halfway:
      if (step != FileStep::write || write_size < 2) platform::kernel::end_process_as_crash();
      return StepVerdict{ERROR_SUCCESS, write_size / 2};
    case PlannedStep::failure: return StepVerdict{planned->error, SIZE_MAX};
    case PlannedStep::action: break;
  }
  planned->run();
  std::lock_guard guard(p.lock);
  p.in_action = false;
  return {};
}

[[maybe_unused]] const bool g_installed = [] {
  platform::kernel::install_fault_hooks({.file_step = &at_step, .write = &next_write});
  return true;
}();

}  // namespace

namespace platform::testing {

void fail_write(int nth) { add_fault(nth, std::nullopt); }

void short_write(int nth, DWORD bytes) { add_fault(nth, bytes); }

void fail_writes_after(unsigned long long bytes) {
  FaultPlan& p = plan();
  std::lock_guard guard(p.lock);
  p.budget = bytes;
}

void end_process_at_step(int nth, bool halfway_through_write) {
  PlannedStep s;
  s.what = halfway_through_write ? PlannedStep::end_halfway : PlannedStep::end;
  add_step(std::move(s), std::nullopt, nth);
}

void on_file_step(FileStep kind, int nth, std::function<void()> action) {
  PlannedStep s;
  s.what = PlannedStep::action;
  s.run = std::move(action);
  add_step(std::move(s), kind_index(kind), nth);
}

void fail_file_step(FileStep kind, int nth, DWORD error) {
  PlannedStep s;
  s.what = PlannedStep::failure;
  s.error = error;
  add_step(std::move(s), kind_index(kind), nth);
}

void clear_write_faults() {
  FaultPlan& p = plan();
  std::lock_guard guard(p.lock);
  p.calls = 0;
  p.planned.clear();
  p.budget.reset();
  p.steps = 0;
  p.steps_of.fill(0);
  p.planned_steps.clear();
}

int write_count() {
  FaultPlan& p = plan();
  std::lock_guard guard(p.lock);
  return static_cast<int>(p.calls);
}

int file_step_count() {
  FaultPlan& p = plan();
  std::lock_guard guard(p.lock);
  return static_cast<int>(p.steps);
}

}  // namespace platform::testing
