// The caret's internal face: painting takes it off the surface before a window draws
// and puts it back after, and it goes with its window.
#pragma once

#include "platform/win32.h"

namespace platform::user {

void caret_before_paint(HWND hwnd);
void caret_after_paint(HWND hwnd);
void forget_caret_of(HWND hwnd);
void reset_caret();

}  // namespace platform::user
