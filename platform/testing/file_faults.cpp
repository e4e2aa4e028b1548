// Fault injection for file writes: a failing or short Nth write, and a disk that fills up
// after a number of bytes, so data-loss tests need no full disk.
#include "testing/file_faults.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/testing.h"

namespace {

struct PlannedFault {
  long long call = 0;          // the WriteFile call (1 = the first since the clear) it hits
  std::optional<DWORD> bytes;  // a short write of that many bytes; none: the call fails
};

struct FaultPlan {
  std::mutex lock;
  long long calls = 0;
  std::vector<PlannedFault> planned;
  std::optional<unsigned long long> budget;  // bytes left before the disk is full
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

}  // namespace

namespace platform::write_faults {

Decision next_write(size_t requested) {
  FaultPlan& p = plan();
  std::lock_guard guard(p.lock);
  long long call = ++p.calls;
  auto hit = std::find_if(p.planned.begin(), p.planned.end(), [&](const PlannedFault& f) { return f.call == call; });
  if (hit != p.planned.end()) {
    Decision d = hit->bytes ? Decision{std::min<size_t>(requested, *hit->bytes), false} : Decision{0, true};
    p.planned.erase(hit);
    return d;
  }
  if (!p.budget) return {requested, false};
  size_t allowed = static_cast<size_t>(std::min<unsigned long long>(requested, *p.budget));
  *p.budget -= allowed;
  return {allowed, allowed < requested};
}

}  // namespace platform::write_faults

namespace platform::testing {

void fail_write(int nth) { add_fault(nth, std::nullopt); }

void short_write(int nth, DWORD bytes) { add_fault(nth, bytes); }

void fail_writes_after(unsigned long long bytes) {
  FaultPlan& p = plan();
  std::lock_guard guard(p.lock);
  p.budget = bytes;
}

void clear_write_faults() {
  FaultPlan& p = plan();
  std::lock_guard guard(p.lock);
  p.calls = 0;
  p.planned.clear();
  p.budget.reset();
}

int write_count() {
  FaultPlan& p = plan();
  std::lock_guard guard(p.lock);
  return static_cast<int>(p.calls);
}

}  // namespace platform::testing
