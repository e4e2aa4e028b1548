// The kernel's seam for fault injection: every step of its file calls that changes the
// disk (a write, flush, rename, link or deletion), the share of each WriteFile that may
// reach the disk, and each VirtualAlloc ask a hook first, and the kernel carries out the
// answer. With no hook installed every step goes ahead. The kernel owns the seam, so the
// fault plans above it (testing/) reach the kernel calls without the kernel knowing them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

namespace platform::kernel {

enum class FileStep { write, flush, rename, link, remove };

struct StepVerdict {
  DWORD error = ERROR_SUCCESS;  // the step fails with this code and does nothing
  size_t end_after = SIZE_MAX;  // a write: the process ends once this many bytes are written
};

struct WriteVerdict {
  size_t allowed = 0;      // bytes that may be written
  bool disk_full = false;  // after writing them, fail with ERROR_DISK_FULL
};

struct FaultHooks {
  // Counts one step before it happens; may end the process there as a crash would.
  StepVerdict (*file_step)(FileStep step, size_t write_size) = nullptr;
  // Counts one WriteFile of `requested` bytes, after its step.
  WriteVerdict (*write)(size_t requested) = nullptr;
  // Counts one VirtualAlloc; false: it fails as when memory has run out.
  bool (*allocation)() = nullptr;
};

// Installs the hooks that are set in `hooks`; the others stay as they are. Meant for the
// start of the process, before a second thread calls the kernel.
void install_fault_hooks(const FaultHooks& hooks);

// What the kernel's calls ask, the defaults when no hook is installed.
StepVerdict at_file_step(FileStep step, size_t write_size = 0);
WriteVerdict before_write(size_t requested);
bool before_allocation();

// Ends the process as a crash does: SIGKILL, which nothing catches, so no clean-up runs
// and the files stay as the last step left them.
[[noreturn]] void end_process_as_crash();

}  // namespace platform::kernel
