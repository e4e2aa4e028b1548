// The fault seam's table and the kernel's side of it: asking the installed hook, or
// going ahead when there is none.
#include "kernel/fault_hooks.h"

#include <signal.h>
#include <unistd.h>

namespace platform::kernel {
namespace {

// Constant-initialised, so hooks installed by another file's start-up code are kept
// whatever order the start-up runs in.
constinit FaultHooks g_hooks{};

}  // namespace

void install_fault_hooks(const FaultHooks& hooks) {
  if (hooks.file_step) g_hooks.file_step = hooks.file_step;
  if (hooks.write) g_hooks.write = hooks.write;
  if (hooks.allocation) g_hooks.allocation = hooks.allocation;
}

StepVerdict at_file_step(FileStep step, size_t write_size) {
  return g_hooks.file_step ? g_hooks.file_step(step, write_size) : StepVerdict{};
}

WriteVerdict before_write(size_t requested) {
  return g_hooks.write ? g_hooks.write(requested) : WriteVerdict{requested, false};
}

bool before_allocation() { return g_hooks.allocation ? g_hooks.allocation() : true; }

// The signal may arrive just after kill() returns; until then the process waits instead
// of going on with the step.
void end_process_as_crash() {
  ::kill(::getpid(), SIGKILL);
  for (;;) ::pause();
}

}  // namespace platform::kernel
