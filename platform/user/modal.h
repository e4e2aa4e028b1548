// Modal loops (dialogs, message boxes, menus, scroll tracking) nest; the innermost one is
// the one the testing API and the keyboard see.
#pragma once

#include "platform/win32.h"

namespace platform::user {

void push_modal(HWND hwnd);
void pop_modal();
HWND innermost_modal();
// One step of a modal loop: waits for, translates and dispatches one message. False when
// WM_QUIT arrived (it is posted again for the outer loop).
bool modal_step(HWND dialog_for_keys);
void reset_modal();

}  // namespace platform::user
