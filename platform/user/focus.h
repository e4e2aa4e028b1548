// Activation, keyboard focus and mouse capture: the window system's pointers to windows
// that must be let go when a window is hidden, disabled or destroyed.
#pragma once

#include "platform/win32.h"

namespace platform::user {

void activate(HWND top, int how);          // WA_ACTIVE or WA_CLICKACTIVE
void activate_another(HWND leaving);       // the owner, else the topmost other window
// The display reports that another program took the keyboard: the active window is
// deactivated and its focus remembered; when the display hands the keyboard back to that
// window, the focus returns to where it was.
void deactivate_for_other_program();
void activate_from_display(HWND top);
// During the WM_ACTIVATE of activate_from_display: the window that gets the focus back.
HWND focus_to_restore(HWND top);
void release_focus_and_capture(HWND hwnd); // before hwnd (and its children) goes away
void disabling_window(HWND hwnd);
void forget_window(HWND hwnd);
HWND active_window();
void reset_focus();

}  // namespace platform::user
