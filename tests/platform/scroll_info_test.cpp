// GetScrollInfo: the range and position as set, and the thumb's position in full while
// the user drags it, where SB_THUMBTRACK carries only 16 bits of it.
#include <vector>

#include "support/window_fixture.h"

namespace t = platform::testing;

namespace {

class ScrollInfo : public xrtest::WindowTest {};

// One entry for each SB_THUMBTRACK that asking_proc gets, pairing what the message says with what
// GetScrollInfo says at that moment.
struct Tracked {
  WORD carried;   // the message's high word
  int trackPos;   // GetScrollInfo's nTrackPos meanwhile
  int pos;        // and nPos
};

// A window procedure has no access to the test's locals, so the entries go through this static. It
// outlives a test, which is why the test clears it first.
std::vector<Tracked>& tracked() {
  static std::vector<Tracked> t;
  return t;
}

// Asks during the message, while the drag is under way. It never calls SetScrollPos, so the bar's
// position stays at 0 however far the thumb goes.
LRESULT CALLBACK asking_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_VSCROLL && LOWORD(wp) == SB_THUMBTRACK) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, SB_VERT, &info);
    tracked().push_back({HIWORD(wp), info.nTrackPos, info.nPos});
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// Has a class of its own so that asking_proc gets the messages from the start. The thumb can
// travel height - 48 pixels: two arrows and the thumb take 16 each.
HWND asking_window(int height) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = asking_proc;
  wc.hInstance = xrtest::WindowTest::instance();
  wc.lpszClassName = "AskingScroll";
  RegisterClassA(&wc);
  return CreateWindowExA(0, "AskingScroll", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, height, nullptr,
                         nullptr, wc.hInstance, nullptr);
}

TEST_F(ScrollInfo, RangeAndPositionAsSet) {
  HWND h = top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
  SetScrollRange(h, SB_VERT, 3, 100000, FALSE);
  SetScrollPos(h, SB_VERT, 70000, FALSE);
  // The fields start with values that differ from the expected ones, so a field left unwritten
  // shows. 70000 is above 65535 and would come back as 4464 if cut to 16 bits.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, -1, -1, 9, -1, -1};
  ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &info));
  EXPECT_EQ(info.nMin, 3);
  EXPECT_EQ(info.nMax, 100000);
  EXPECT_EQ(info.nPage, 0u);
  EXPECT_EQ(info.nPos, 70000);
  EXPECT_EQ(info.nTrackPos, 70000) << "no drag under way: the position";
  SCROLLINFO only_pos{sizeof(SCROLLINFO), SIF_POS, -1, -1, 9, -1, -1};
  ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &only_pos));
  EXPECT_EQ(only_pos.nMin, -1) << "fields not asked for stay as they were";
  EXPECT_EQ(only_pos.nTrackPos, -1);
  // The window has a bar but is not itself a scroll bar control, so SB_CTL fails, as does a null
  // window.
  EXPECT_FALSE(GetScrollInfo(h, SB_CTL, &info));
  EXPECT_FALSE(GetScrollInfo(nullptr, SB_VERT, &info));
}

// Track 216 - 32 - 16 = 168 pixels for 0 .. 168,000: a thousand units a pixel.
TEST_F(ScrollInfo, TheTrackingPositionIsWholeWhileTheThumbIsDragged) {
  tracked().clear();
  HWND h = asking_window(216);
  SetScrollRange(h, SB_VERT, 0, 168000, TRUE);
  t::run_until_idle();
  t::mouse_move_screen(POINT{92, 20});
  t::mouse_down_screen(POINT{92, 20});
  // 40 pixels below the press, so 40 * 1000 = 40000; the next move is 130 pixels below it and
  // gives 130000.
  t::mouse_move_screen(POINT{92, 60});
  t::mouse_move_screen(POINT{92, 150});
  t::mouse_up_screen(POINT{92, 150});
  t::run_until_idle();
  // The press itself sends no SB_THUMBTRACK, only the two moves do. The assertion also guards the
  // indexing below.
  ASSERT_EQ(tracked().size(), 2u);
  EXPECT_EQ(tracked()[0].trackPos, 40000);
  EXPECT_EQ(tracked()[1].trackPos, 130000);
  for (const Tracked& r : tracked()) {
    // 40000 fits the word unchanged, but 130000 arrives as 130000 - 65536 = 64464.
    EXPECT_EQ(r.carried, static_cast<WORD>(r.trackPos)) << "the message keeps the low 16 bits";
    EXPECT_EQ(r.pos, 0) << "the bar's position is the window's to set";
  }
  SCROLLINFO after{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, -1};
  GetScrollInfo(h, SB_VERT, &after);
  EXPECT_EQ(after.nTrackPos, 0) << "after the release: the position again";
}

}  // namespace
