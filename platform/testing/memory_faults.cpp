// Fault injection for VirtualAlloc: memory that runs out after a number of allocations,
// so out-of-memory tests need no exhausted machine.
#include "testing/memory_faults.h"

#include <mutex>
#include <optional>

#include "platform/testing.h"

namespace {

struct MemoryPlan {
  std::mutex lock;
  std::optional<long long> left;  // allocations that still succeed; none: no limit
};

MemoryPlan& plan() {
  static MemoryPlan p;
  return p;
}

}  // namespace

namespace platform::memory_faults {

bool next_allocation() {
  MemoryPlan& p = plan();
  std::lock_guard guard(p.lock);
  if (!p.left) return true;
  if (*p.left == 0) return false;
  --*p.left;
  return true;
}

}  // namespace platform::memory_faults

namespace platform::testing {

void fail_allocations_after(int allocations) {
  MemoryPlan& p = plan();
  std::lock_guard guard(p.lock);
  p.left = allocations < 0 ? 0 : allocations;
}

void clear_memory_faults() {
  MemoryPlan& p = plan();
  std::lock_guard guard(p.lock);
  p.left.reset();
}

}  // namespace platform::testing
