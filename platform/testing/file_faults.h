// The layer's side of the file faults that tests inject: every WriteFile asks here how
// much of its request may reach the disk, and every write, flush, rename, link and
// deletion of the kernel calls is counted as a step that a test may fail, watch or end
// the process at.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

namespace platform::write_faults {

struct Decision {
  size_t allowed = 0;  // bytes that may be written
  bool fail = false;   // after writing them, fail with ERROR_DISK_FULL
};

// Counts one WriteFile call of `requested` bytes and decides its fate.
Decision next_write(size_t requested);

}  // namespace platform::write_faults

namespace platform::file_steps {

enum class Step { write, flush, rename, link, remove };

struct Outcome {
  DWORD error = ERROR_SUCCESS;  // the step fails with this code and does nothing
  size_t end_after = SIZE_MAX;  // a write: the process ends once this many bytes are written
};

// Counts one step and carries out what a test planned for it: a planned end of the
// process happens here (for a write planned to end halfway, the caller writes
// `end_after` bytes and calls end_process), an action runs here, before the step.
Outcome at(Step step, size_t write_size = 0);
[[noreturn]] void end_process();

}  // namespace platform::file_steps
