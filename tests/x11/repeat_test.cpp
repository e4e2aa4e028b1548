// A scroll bar's arrow held down through the server (XTEST) for a second scrolls many
// lines: the layer's timers run on the real display's clock.
#include <string>

#include "support/fixtures.h"
#include "support/scrolling_window.h"
#include "x11_harness.h"

namespace xrtest::x11 {
namespace {

class Repeat : public X11Test {};

TEST_F(Repeat, HoldingAnArrowForASecondScrollsManyLines) {
  // A 200 x 300 pop-up shows its whole surface; the down arrow is at 184..199, 284..299.
  HWND h = window("repeating", 50, 50, 200, 300, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
  SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(scrolling_window_proc));
  SetScrollRange(h, SB_VERT, 0, 1000, TRUE);
  unsigned long id = find_window("repeating");
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(pump_until([&] { return window_info(id).viewable; }));
  TempDir dir;
  Process hold("xdotool mousemove 242 342 mousedown 1 sleep 1 mouseup 1", dir.file("out"), dir.file("err"));
  ASSERT_EQ(hold.wait(10000), 0) << read_file(dir.file("err"));
  pump_for(100);
  int lines = GetScrollPos(h, SB_VERT);
  // One for the press, then one each 50 ms after the first 400: 13 on a quiet machine.
  EXPECT_GE(lines, 8) << "held for a second";
  EXPECT_LE(lines, 15) << "no faster than every 50 ms";
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace xrtest::x11
