// A scroll bar's arrow or track held down scrolls again after the first delay and then
// at a steady rate, only while the pointer is over the part that was pressed; paging
// stops where the thumb reaches the pointer. The button is held on the layer's clock,
// which the headless display lets pass at once.
#include <vector>

#include "support/scrolling_window.h"
#include "support/window_fixture.h"

using xrtest::Recorder;

namespace t = platform::testing;

namespace {

struct Step {
  DWORD at;     // milliseconds after the press
  POINT to;     // where the pointer goes; the button is let go at the last step
};

class ScrollRepeat : public xrtest::WindowTest {
 protected:
  // A 100 x 200 pop-up with a vertical bar at x 84..99: arrows at y 0..15 and 184..199.
  HWND scroller(int pos) {
    HWND h = top(0, 0, 100, 200, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
    SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(xrtest::scrolling_window_proc));
    SetScrollRange(h, SB_VERT, 0, 1000, TRUE);
    SetScrollPos(h, SB_VERT, pos, TRUE);
    t::run_until_idle();
    return h;
  }

  // Presses at `at`, then moves and lets go as the steps say, each when its time has come.
  // A thread timer of the test wakes the loop every 10 ms, so the steps come on time.
  static void hold(POINT at, const std::vector<Step>& steps) {
    size_t next = 0;
    UINT_PTR alarm = SetTimer(nullptr, 0, 10, nullptr);
    DWORD start = GetTickCount();
    t::set_wait_hook([&] {
      while (next < steps.size() && GetTickCount() - start >= steps[next].at) {
        const Step& s = steps[next++];
        t::mouse_move_screen(s.to);
        if (next == steps.size()) t::mouse_up_screen(s.to);
      }
    });
    t::mouse_move_screen(at);
    t::mouse_down_screen(at);
    t::run_until_idle();
    t::set_wait_hook(nullptr);
    KillTimer(nullptr, alarm);
  }
};

TEST_F(ScrollRepeat, HeldPartsRepeatWhileThePointerIsOverThem) {
  const POINT down_arrow{92, 192}, beside{50, 192}, track{92, 100};
  struct Row {
    const char* name;
    int start;
    POINT press;
    std::vector<Step> steps;
    int expected;
  } rows[] = {
      // The steps fall between the repeats (at 400, 450, ... ms), so that the milliseconds a
      // busy machine adds to each change nothing.
      {"a click scrolls once", 0, down_arrow, {{0, down_arrow}}, 1},
      {"let go before the first delay", 0, down_arrow, {{375, down_arrow}}, 1},
      {"held a second: after 400 ms every 50 ms", 0, down_arrow, {{1025, down_arrow}}, 14},
      {"the pointer leaves the arrow", 0, down_arrow, {{625, beside}, {1025, beside}}, 6},
      {"and comes back", 0, down_arrow, {{625, beside}, {825, down_arrow}, {1025, down_arrow}}, 10},
      {"up arrow", 500, POINT{92, 8}, {{1025, POINT{92, 8}}}, 500 - 14},
      // The thumb (16 pixels on a 152-pixel run) covers y 100 from position 460 on.
      {"paging stops where the thumb reaches the pointer", 0, track, {{4000, track}}, 460},
  };
  for (const Row& row : rows) {
    HWND h = scroller(row.start);
    hold(row.press, row.steps);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), row.expected) << row.name;
    EXPECT_EQ(GetCapture(), nullptr) << row.name;
    std::vector<UINT> ends;
    for (const auto& r : Recorder::log())
      if (r.hwnd == h && r.msg == WM_VSCROLL && LOWORD(r.wp) == SB_ENDSCROLL) ends.push_back(r.msg);
    EXPECT_EQ(ends.size(), 1u) << row.name << ": one SB_ENDSCROLL when the button goes up";
    DestroyWindow(h);
    Recorder::clear();
  }
}

TEST_F(ScrollRepeat, TheLoopsTimerEndsWithIt) {
  HWND h = scroller(0);
  hold(POINT{92, 192}, {{625, POINT{92, 192}}});
  EXPECT_FALSE(KillTimer(h, 0xFFFFFFF0u)) << "no timer left on the window";
  EXPECT_TRUE(Recorder::messages(h, {WM_TIMER}).empty()) << "the window never saw the loop's timer";
}

}  // namespace
