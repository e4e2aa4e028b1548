// Painting: WM_PAINT from invalid rectangles, BeginPaint validating and erasing with
// the class brush, children repainted with a parent that does not clip them, and the
// frame (border, scroll bars) drawn by the layer.
#include "support/window_fixture.h"

using xrtest::Recorder;
namespace t = platform::testing;

namespace {

class Paint : public xrtest::WindowTest {};

// The second call asks for no erase but must not cancel the one the first asked for. WM_PAINT is
// logged first because the erase is sent from BeginPaint, while WM_PAINT is being handled.
TEST_F(Paint, InvalidationLeadsToOnePaintWithErase) {
  HWND h = top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  t::run_until_idle();
  // Creating the window causes paints of its own; they are run and then dropped from the log, so
  // that only the invalidations below count.
  Recorder::clear();
  RECT r{10, 10, 20, 20};
  InvalidateRect(h, &r, TRUE);
  InvalidateRect(h, &r, FALSE);
  t::run_until_idle();
  auto seen = Recorder::messages(h, {WM_PAINT, WM_ERASEBKGND});
  std::vector<UINT> expected{WM_PAINT, WM_ERASEBKGND};
  EXPECT_EQ(seen, expected) << Recorder::names(seen);
  EXPECT_EQ(t::client_pixel(h, 15, 15), GetSysColor(COLOR_WINDOW));
}

// An invalidation that the update already covers changes nothing, but for the erase it
// asks for.
TEST_F(Paint, ACoveredInvalidationStillAsksForItsErase) {
  HWND h = top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  t::run_until_idle();
  Recorder::clear();
  // The second rectangle lies wholly inside the first, so it adds no area; the erase flag is all
  // that is new.
  RECT all{0, 0, 50, 50}, r{10, 10, 20, 20};
  InvalidateRect(h, &all, FALSE);
  InvalidateRect(h, &r, TRUE);
  t::run_until_idle();
  auto seen = Recorder::messages(h, {WM_PAINT, WM_ERASEBKGND});
  EXPECT_EQ(seen, (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND})) << Recorder::names(seen);
}

// A child painted on its own while its parent's update was pending is invalidated again
// by the parent's next invalidation, though the parent's update already covered it.
TEST_F(Paint, AParentsRepeatedInvalidationReachesAChildPaintedMeanwhile) {
  HWND parent = top(0, 0, 200, 100, WS_POPUP | WS_VISIBLE);
  HWND kid = child(parent, 0, 0, 100, 100);
  t::run_until_idle();
  RECT r{10, 10, 20, 20};
  InvalidateRect(parent, &r, TRUE);
  // Paints the child alone and leaves the parent's update pending. The log is cleared after it, so
  // a WM_PAINT for the child further down can only be a second one.
  UpdateWindow(kid);
  Recorder::clear();
  InvalidateRect(parent, &r, TRUE);
  t::run_until_idle();
  std::vector<HWND> painted;
  for (auto& rec : Recorder::log())
    if (rec.msg == WM_PAINT) painted.push_back(rec.hwnd);
  EXPECT_EQ(painted, (std::vector<HWND>{parent, kid}));
}

// The rectangle covers x and y 10 to 19, which touches the left child but not the right one,
// starting at x 100. The parent paints first and draws over the left child, so that child has to
// follow.
TEST_F(Paint, ChildrenUnderTheInvalidPartRepaintAfterTheParent) {
  HWND parent = top(0, 0, 200, 100, WS_POPUP | WS_VISIBLE);
  HWND left = child(parent, 0, 0, 100, 100), right = child(parent, 100, 0, 100, 100);
  t::run_until_idle();
  Recorder::clear();
  RECT r{10, 10, 20, 20};
  InvalidateRect(parent, &r, TRUE);
  t::run_until_idle();
  std::vector<HWND> painted;
  for (auto& rec : Recorder::log())
    if (rec.msg == WM_PAINT) painted.push_back(rec.hwnd);
  EXPECT_EQ(painted, (std::vector<HWND>{parent, left}));
  (void)right;
}

TEST_F(Paint, BorderAndScrollBarAreDrawnByTheLayer) {
  HWND parent = top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  HWND kid = child(parent, 10, 10, 100, 100, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL);
  SetScrollRange(kid, SB_VERT, 0, 10, TRUE);
  t::run_until_idle();
  // Window coordinates count from the outer edge, so x 0 is the border itself.
  EXPECT_EQ(t::window_pixel(kid, 0, 50), GetSysColor(COLOR_WINDOWFRAME));
  RECT c;
  GetClientRect(kid, &c);
  // One pixel of border on each side and 16 for the bar leave 82.
  EXPECT_EQ(c.right, 100 - 2 - 16);
  // The bar fills x 83 to 98 inside the border, so 91 is near its middle. At position 0 the thumb
  // ends at y 32, after the border, the arrow and its own 16 pixels, so y 40 shows bare track.
  EXPECT_EQ(t::window_pixel(kid, 100 - 1 - 8, 40), GetSysColor(COLOR_SCROLLBAR)) << "the bar's track";
  SetScrollRange(kid, SB_VERT, 0, 0, TRUE);
  GetClientRect(kid, &c);
  EXPECT_EQ(c.right, 98) << "an empty range hides the bar";
}

// The position is clamped to the range at both ends. 40000 does not fit a signed 16-bit number:
// cut to one it would turn negative and end at 0 instead of 10.
TEST_F(Paint, ScrollPositionStaysInsideTheRange) {
  HWND h = top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
  SetScrollRange(h, SB_VERT, 0, 10, FALSE);
  struct {
    int set, expect;
  } rows[] = {{5, 5}, {-3, 0}, {11, 10}, {40000, 10}};
  for (auto& row : rows) {
    SetScrollPos(h, SB_VERT, row.set, TRUE);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), row.expect) << row.set;
  }
  // The last row left the position at 10, so the new maximum of 4 must move it.
  SetScrollRange(h, SB_VERT, 0, 4, TRUE);
  EXPECT_EQ(GetScrollPos(h, SB_VERT), 4) << "a smaller range pulls the position in";
  // A maximum below the minimum leaves an empty range, and the position goes to 0.
  SetScrollRange(h, SB_VERT, 0, -5, TRUE);
  EXPECT_EQ(GetScrollPos(h, SB_VERT), 0);
}

// The arrows take y 0 to 15 and 184 to 199. The 16-pixel thumb has 152 pixels to travel, so
// position 50 of 100 puts it at 16 + 76 = 92 to 107: y 30 pages up and y 170 pages down.
TEST_F(Paint, ScrollBarClicksSendThePlatformCodes) {
  HWND h = top(0, 0, 100, 200, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
  SetScrollRange(h, SB_VERT, 0, 100, TRUE);
  SetScrollPos(h, SB_VERT, 50, TRUE);
  t::run_until_idle();
  struct {
    int y;
    WORD code;
  } rows[] = {{5, SB_LINEUP}, {195, SB_LINEDOWN}, {30, SB_PAGEUP}, {170, SB_PAGEDOWN}};
  for (auto& row : rows) {
    Recorder::clear();
    t::click_screen(POINT{92, row.y});
    t::run_until_idle();
    std::vector<WORD> codes;
    for (auto& r : Recorder::log())
      if (r.msg == WM_VSCROLL) codes.push_back(LOWORD(r.wp));
    EXPECT_EQ(codes, (std::vector<WORD>{row.code, SB_ENDSCROLL})) << row.y;
  }
}

// At position 0 the thumb covers y 16 to 31, so the press at 20 takes hold of it. Moving to 30 is
// 10 pixels, hence position 10. The move sends SB_THUMBTRACK, the release SB_THUMBPOSITION and
// then SB_ENDSCROLL, which carries no position.
TEST_F(Paint, ThumbDragSendsTrackPositions) {
  HWND h = top(0, 0, 100, 216, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
  SetScrollRange(h, SB_VERT, 0, 168, TRUE);  // track 216 - 32 - 16 = 168 pixels: one per unit
  t::run_until_idle();
  Recorder::clear();
  t::mouse_move_screen(POINT{92, 20});
  t::mouse_down_screen(POINT{92, 20});
  t::mouse_move_screen(POINT{92, 30});
  t::mouse_up_screen(POINT{92, 30});
  t::run_until_idle();
  std::vector<std::pair<WORD, WORD>> seen;
  for (auto& r : Recorder::log())
    if (r.msg == WM_VSCROLL) seen.push_back({LOWORD(r.wp), HIWORD(r.wp)});
  std::vector<std::pair<WORD, WORD>> expected{{SB_THUMBTRACK, 10}, {SB_THUMBPOSITION, 10}, {SB_ENDSCROLL, 0}};
  EXPECT_EQ(seen, expected);
}

}  // namespace

namespace {

class PaintUpdate : public xrtest::WindowTest {};

TEST_F(PaintUpdate, UpdateWindowPaintsTheWindowAndItsChildrenOnly) {
  HWND other = top(400, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  HWND parent = top(0, 0, 200, 100, WS_POPUP | WS_VISIBLE);
  HWND kid = child(parent, 0, 0, 50, 50);
  platform::testing::run_until_idle();
  InvalidateRect(other, nullptr, TRUE);
  InvalidateRect(parent, nullptr, TRUE);
  Recorder::clear();
  // Paints before it returns, so the log is read without running the loop; run_until_idle here
  // would paint the other window as well and spoil the check.
  UpdateWindow(parent);
  std::vector<HWND> painted;
  for (auto& rec : Recorder::log())
    if (rec.msg == WM_PAINT) painted.push_back(rec.hwnd);
  EXPECT_EQ(painted, (std::vector<HWND>{parent, kid}));
}

// Win32 reports a quick second press at the same point as a double click, not as a plain press.
// The bar has to treat it as another press, or fast clicking on an arrow would lose every second
// step.
TEST_F(PaintUpdate, QuickSecondPressOnAnArrowScrollsAgain) {
  HWND h = top(0, 0, 100, 200, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
  SetScrollRange(h, SB_VERT, 0, 100, TRUE);
  platform::testing::run_until_idle();
  Recorder::clear();
  POINT arrow{92, 195};
  platform::testing::mouse_move_screen(arrow);
  platform::testing::mouse_down_screen(arrow);
  platform::testing::mouse_up_screen(arrow);
  platform::testing::mouse_down_screen(arrow);
  platform::testing::mouse_up_screen(arrow);
  platform::testing::run_until_idle();
  int lines = 0;
  // Each release adds an SB_ENDSCROLL, so only the line steps are counted.
  for (auto& r : Recorder::log())
    if (r.msg == WM_VSCROLL && LOWORD(r.wp) == SB_LINEDOWN) ++lines;
  EXPECT_EQ(lines, 2);
}

}  // namespace
