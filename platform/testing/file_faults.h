// The layer's side of the file write faults that tests inject: every WriteFile asks here
// how much of its request may reach the disk.
#pragma once

#include <cstddef>

namespace platform::write_faults {

struct Decision {
  size_t allowed = 0;  // bytes that may be written
  bool fail = false;   // after writing them, fail with ERROR_DISK_FULL
};

// Counts one WriteFile call of `requested` bytes and decides its fate.
Decision next_write(size_t requested);

}  // namespace platform::write_faults
