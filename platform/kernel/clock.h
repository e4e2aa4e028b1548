// The layer's millisecond clock behind GetTickCount, and the headless display's way of
// letting time pass at once when nothing but a timer can happen next.
#pragma once

#include "platform/win32.h"

namespace platform::kernel {

// Moves GetTickCount forward by `ms` on top of the monotonic clock.
void skip_clock(DWORD ms);

}  // namespace platform::kernel
