// Running loops for tests: draining the queue until idle, the hook that runs when a loop
// waits, the innermost modal window, and resetting the whole window system.
#include "platform/testing.h"
#include "user/defwindow.h"
#include "user/modal.h"
#include "user/paint.h"
#include "user/queue.h"
#include "user/reset.h"

namespace platform::testing {

void reset_caps_state();

void run_until_idle() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  user::present_all();
}

void set_wait_hook(WaitHook hook) { user::set_wait_hook(std::move(hook)); }

void set_default_hook(DefaultHook hook) { user::set_default_hook(std::move(hook)); }

HWND modal_window() { return user::innermost_modal(); }

void reset_window_system() {
  user::reset();
  reset_caps_state();
  clear_write_faults();
  clear_memory_faults();
}

}  // namespace platform::testing
