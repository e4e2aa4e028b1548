// Where windows are: moves and resizes by another client become the layer's window
// rectangle (grown by frame and caption), the layer's own moves are not undone by the
// server's late reports of them, and a placement's normal rectangle places the window.
#include <string>

#include "x11_harness.h"

namespace xrtest::x11 {
namespace {

// Fixture with one window, known both by its handle in the layer and by its X id, so a test can
// change it on one side and read the result on the other.
class Geometry : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    h_ = window("placed", 100, 100, 300, 200);
    id_ = find_window("placed");
    ASSERT_NE(id_, 0u);
    // xdotool and window_info work on the X window, so the tests start only once the server shows
    // it.
    ASSERT_TRUE(pump_until([&] { return window_info(id_).viewable; }));
  }

  RECT rect() const {
    RECT r;
    GetWindowRect(h_, &r);
    return r;
  }

  HWND h_ = nullptr;
  unsigned long id_ = 0;
};

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST_F(Geometry, AnotherClientsMoveAndResizeBecomeTheWindowRectangle) {
  Recorder::clear();
  ASSERT_EQ(run("xdotool windowmove " + hex(id_) + " 250 180").status, 0);
  // xdotool places the client area, while the window rectangle begins 4 further left and 4 + 19 =
  // 23 higher: a client at 250,180 gives 246,157 - 546,357, with the size still 300 x 200.
  RECT moved{250 - 4, 180 - 23, 250 - 4 + 300, 180 - 23 + 200};
  EXPECT_TRUE(pump_until([&] { return same(rect(), moved); })) << text(rect());
  EXPECT_FALSE(Recorder::messages(h_, {WM_MOVE}).empty());

  Recorder::clear();
  ASSERT_EQ(run("xdotool windowsize " + hex(id_) + " 420 310").status, 0);
  // The new size is the client's too, so the rectangle grows by 4 + 4 across and 23 + 4 down: 428
  // x 337, giving 246,157 - 674,494.
  RECT sized{moved.left, moved.top, moved.left + 420 + 8, moved.top + 310 + 27};
  EXPECT_TRUE(pump_until([&] { return same(rect(), sized); })) << text(rect());
  bool size_seen = false;
  // WM_SIZE carries the client size, 420 x 310, not the 428 x 337 of the rectangle.
  for (const Recorded& r : Recorder::log())
    if (r.hwnd == h_ && r.msg == WM_SIZE && r.lp == MAKELPARAM(420, 310)) size_seen = true;
  EXPECT_TRUE(size_seen) << Recorder::names(Recorder::messages(h_));
}

TEST_F(Geometry, OwnMovesAreNotUndoneByTheirEchoes) {
  MoveWindow(h_, 10, 10, 200, 150, TRUE);
  MoveWindow(h_, 40, 60, 260, 180, TRUE);
  MoveWindow(h_, 333, 222, 310, 190, TRUE);
  // Clearing after the three moves drops the messages they sent themselves; a WM_MOVE or WM_SIZE
  // logged from here on comes from handling the server's reports.
  Recorder::clear();
  pump_for(300);
  EXPECT_TRUE(same(rect(), RECT{333, 222, 333 + 310, 222 + 190})) << text(rect());
  EXPECT_TRUE(Recorder::messages(h_, {WM_MOVE, WM_SIZE}).empty())
      << "the server's reports moved the window again: " << Recorder::names(Recorder::messages(h_, {WM_MOVE, WM_SIZE}));
  WindowInfo info = window_info(id_);
  EXPECT_EQ(info.x, 333 + 4);
  EXPECT_EQ(info.y, 222 + 23);
  EXPECT_EQ(info.width, 310 - 8);
  EXPECT_EQ(info.height, 190 - 27);
}

TEST_F(Geometry, APlacementsNormalRectanglePlacesTheWindow) {
  WINDOWPLACEMENT p{};
  p.length = sizeof p;
  p.showCmd = SW_SHOWNORMAL;
  // A window of 400 x 300 at 150,90 puts the client at 154,113 with 392 x 273.
  p.rcNormalPosition = RECT{150, 90, 550, 390};
  ASSERT_TRUE(SetWindowPlacement(h_, &p));
  WindowInfo info;
  EXPECT_TRUE(pump_until([&] {
    info = window_info(id_);
    return info.x == 154 && info.y == 113;
  })) << info.x << "," << info.y;
  EXPECT_EQ(info.width, 400 - 8);
  EXPECT_EQ(info.height, 300 - 27);
}

}  // namespace
}  // namespace xrtest::x11
