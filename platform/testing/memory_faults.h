// The layer's side of the memory faults that tests inject: every VirtualAlloc asks here
// whether it may succeed.
#pragma once

namespace platform::memory_faults {

// Counts one VirtualAlloc call; false when the tests have memory run out by now.
bool next_allocation();

}  // namespace platform::memory_faults
