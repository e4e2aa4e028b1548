// Fault injection for VirtualAlloc: memory that runs out after a number of allocations,
// so out-of-memory tests need no exhausted machine. The plan reaches VirtualAlloc through
// the kernel's fault seam, installed as the layer loads.
#include <mutex>
#include <optional>

#include "kernel/fault_hooks.h"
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

// Counts one VirtualAlloc call; false when the tests have memory run out by now.
bool next_allocation() {
  MemoryPlan& p = plan();
  std::lock_guard guard(p.lock);
  if (!p.left) return true;
  if (*p.left == 0) return false;
  --*p.left;
  return true;
}

[[maybe_unused]] const bool g_installed = [] {
  platform::kernel::install_fault_hooks({.allocation = &next_allocation});
  return true;
}();

}  // namespace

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
