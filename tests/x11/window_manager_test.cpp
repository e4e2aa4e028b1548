// With a window manager (x11_probe's): framed windows stay where the layer put them, the
// manager's moves and resizes reach the layer in root coordinates, activation goes
// through _NET_ACTIVE_WINDOW (also to a manager that only offers the focus with
// WM_TAKE_FOCUS), a maximised window takes the manager's rectangle, and a window placed
// right after its creation is taken in where it was placed.
#include <string>

#include "x11_harness.h"

namespace xrtest::x11 {
namespace {

class ManagerTest : public X11Test {
 protected:
  explicit ManagerTest(bool offers_focus) : wm_(offers_focus) {}
  void SetUp() override {
    X11Test::SetUp();
    ASSERT_TRUE(wm_.running()) << "x11_probe wm did not start";
  }

  static RECT rect(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return r;
  }

  // Two windows; the layer activates the first, which then has the server's focus.
  void activating_gives_the_focus() {
    HWND a = window("one", 50, 50, 300, 200);
    window("two", 400, 50, 300, 200);
    unsigned long a_id = find_window("one");
    ASSERT_NE(a_id, 0u);
    pump_for(100);
    SetActiveWindow(a);
    EXPECT_TRUE(pump_until([&] { return focused_window() == a_id; }));
    EXPECT_NE(run("xprop -root _PROBE_ACTIVATED").out.find(hex(a_id)), std::string::npos)
        << "the manager was asked";
    EXPECT_EQ(GetActiveWindow(), a);
  }

  WindowManager wm_;
};

class Managed : public ManagerTest {
 protected:
  Managed() : ManagerTest(false) {}
};

// A manager that gives the focus to clients taking part in WM_TAKE_FOCUS only by
// offering it: the layer takes the offer, and a window a modal loop has disabled hands
// the focus on to its modal window.
class OfferingManager : public ManagerTest {
 protected:
  OfferingManager() : ManagerTest(true) {}
};

TEST_F(Managed, AFramedWindowStaysWhereTheLayerPutIt) {
  HWND h = window("framed", 120, 90, 300, 200);
  unsigned long id = find_window("framed");
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(pump_until([&] { return window_info(id).viewable; }));
  pump_for(100);
  WindowInfo info = window_info(id);
  EXPECT_EQ(info.x, 120 + 4);
  EXPECT_EQ(info.y, 90 + 23);
  RECT r = rect(h);
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 90);
  EXPECT_EQ(r.right, 420);
  EXPECT_EQ(r.bottom, 290);
}

TEST_F(Managed, TheManagersMovesAndResizesReachTheLayer) {
  HWND h = window("dragged", 120, 90, 300, 200);
  unsigned long id = find_window("dragged");
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(pump_until([&] { return window_info(id).viewable; }));
  wm_.move(id, 500, 300);
  EXPECT_TRUE(pump_until([&] { return rect(h).left == 500 - 4 && rect(h).top == 300 - 23; }))
      << rect(h).left << "," << rect(h).top;
  // A resize request goes through the manager, which moves the client inside its frame.
  ASSERT_EQ(run("xdotool windowsize " + hex(id) + " 350 250").status, 0);
  EXPECT_TRUE(pump_until([&] {
    RECT c;
    GetClientRect(h, &c);
    return c.right == 350 && c.bottom == 250;
  }));
  EXPECT_EQ(rect(h).left, 500 - 4) << "the frame-relative report is not taken for a move";
  EXPECT_EQ(rect(h).top, 300 - 23);
}

TEST_F(Managed, ActivationGoesThroughTheManager) { activating_gives_the_focus(); }

TEST_F(Managed, AMaximisedWindowTakesTheManagersRectangle) {
  HWND h = window("maximised", 50, 50, 300, 200, WS_OVERLAPPEDWINDOW);
  ShowWindow(h, SW_SHOWMAXIMIZED);
  unsigned long id = find_window("maximised");
  ASSERT_NE(id, 0u);
  // The manager puts the client at (4, 24) and makes it 1016 x 740; the layer's
  // rectangle adds its own frame and caption to that.
  RECT want{4 - 4, 24 - 23, 4 + 1016 + 4, 24 + 740 + 4};
  EXPECT_TRUE(pump_until([&] {
    RECT r = rect(h);
    return r.left == want.left && r.top == want.top && r.right == want.right && r.bottom == want.bottom;
  })) << rect(h).left << "," << rect(h).top << " " << rect(h).right << "," << rect(h).bottom;
  EXPECT_NE(GetWindowLongA(h, GWL_STYLE) & WS_MAXIMIZE, 0);
}

// A program shows its window as it creates it and places it right after, as a saved
// placement does. The manager takes the window in at the placed size, not at the first
// one (which some managers then keep as the size to restore to); one placed maximised is
// taken in normal, maximised after, and comes back to the placed size.
TEST_F(Managed, AWindowPlacedRightAfterItsCreationIsTakenInWhereItWasPlaced) {
  const RECT normal{60, 50, 540, 430};  // 472 x 353 inside the layer's frame and caption
  for (UINT show : {SW_SHOWNORMAL, SW_SHOWMAXIMIZED}) {
    std::string title = "placed " + std::to_string(show);
    SCOPED_TRACE(title);
    HWND h = CreateWindowExA(0, "Recorder", title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 700, 400,
                             nullptr, nullptr, instance(), nullptr);
    WINDOWPLACEMENT p{};
    p.length = sizeof p;
    ASSERT_TRUE(GetWindowPlacement(h, &p));
    p.showCmd = show;
    p.rcNormalPosition = normal;
    ASSERT_TRUE(SetWindowPlacement(h, &p));
    unsigned long id = find_window(title);
    ASSERT_NE(id, 0u);
    std::string taken_in;
    EXPECT_TRUE(pump_until([&] { return !(taken_in = property(id, "_PROBE_TAKEN_IN")).empty(); }));
    EXPECT_EQ(taken_in, "_PROBE_TAKEN_IN(CARDINAL) = 472, 353, 0");
    if (show == SW_SHOWMAXIMIZED) {
      EXPECT_TRUE(pump_until([&] { return IsZoomed(h) && window_info(id).width > 900; })) << "maximised after";
      ShowWindow(h, SW_RESTORE);
    }
    EXPECT_TRUE(pump_until([&] {
      RECT r = rect(h);
      WindowInfo info = window_info(id);
      return r.left == normal.left && r.top == normal.top && r.right == normal.right && r.bottom == normal.bottom &&
             info.width == 472 && info.height == 353;
    })) << window_info(id).width << " x " << window_info(id).height;
    DestroyWindow(h);
  }
}

TEST_F(OfferingManager, TheOfferedFocusIsTaken) { activating_gives_the_focus(); }

TEST_F(OfferingManager, ADisabledWindowHandsTheFocusToItsModalWindow) {
  HWND owner = window("owner", 50, 50, 300, 200);
  HWND modal = window("modal", 100, 100, 200, 120, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, owner);
  window("elsewhere", 500, 50, 200, 150);
  unsigned long owner_id = find_window("owner"), modal_id = find_window("modal");
  ASSERT_NE(owner_id, 0u);
  ASSERT_NE(modal_id, 0u);
  EnableWindow(owner, FALSE);
  pump_for(100);
  ASSERT_EQ(run("xdotool windowactivate " + hex(owner_id)).status, 0);  // as a click on its frame would
  EXPECT_TRUE(pump_until([&] { return focused_window() == modal_id; }));
  EXPECT_EQ(GetActiveWindow(), modal);
}

}  // namespace
}  // namespace xrtest::x11
