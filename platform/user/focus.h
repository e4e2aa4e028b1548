// Activation, keyboard focus and mouse capture: the window system's pointers to windows
// that must be let go when a window is hidden, disabled or destroyed.
#pragma once

#include "platform/win32.h"

namespace platform::user {

void activate(HWND top, int how);          // WA_ACTIVE or WA_CLICKACTIVE
void activate_another(HWND leaving);       // the owner, else the topmost other window
void release_focus_and_capture(HWND hwnd); // before hwnd (and its children) goes away
void disabling_window(HWND hwnd);
void forget_window(HWND hwnd);
HWND active_window();
void reset_focus();

}  // namespace platform::user
