// The scrolling window's procedure; everything goes on to the recorder.
#include "support/scrolling_window.h"

#include "support/window_fixture.h"

namespace xrtest {

// Moves the bar named by the message and then records the message, which leaves both the position
// and the log for a test to check.
LRESULT CALLBACK scrolling_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_VSCROLL || msg == WM_HSCROLL) {
    int bar = msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
    int step = 0;
    switch (LOWORD(wp)) {
      case SB_LINEUP: step = -1; break;
      case SB_LINEDOWN: step = 1; break;
      case SB_PAGEUP: step = -10; break;
      case SB_PAGEDOWN: step = 10; break;
      default: break;
    }
    // Other scroll codes, such as SB_ENDSCROLL, arrive here with step 0.
    SetScrollPos(hwnd, bar, GetScrollPos(hwnd, bar) + step, TRUE);
  }
  return Recorder::proc(hwnd, msg, wp, lp);
}

}  // namespace xrtest
