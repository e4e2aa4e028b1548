// Under openbox: what the window manager does to a window - maximising, restoring,
// minimising, bringing it back - the window hears of and shows as its own doing (WM_SIZE
// codes, IsZoomed, IsIconic, the placement); a window the layer maximises comes back to
// its normal rectangle. The message centre under every manager: managers_test.cpp.
#include <memory>
#include <string>

#include "x11_harness.h"

namespace xrtest::x11 {
namespace {

// Starts openbox, drives it from outside with wmctrl and xdotool, and checks that the layer's idea
// of a window follows. ManagerStates works on windows made in this process: a command changes the
// X window, pump_until lets the events come in, and the placement, the last WM_SIZE and the
// rectangles are compared. CentreUnderOpenbox runs the message centre as a separate process, so it
// can look only at its X window and at the xr.ini left after it exits. Both need openbox running
// before a window is shown, which SetUp asserts.
bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class ManagerStates : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    ASSERT_TRUE(wm_.running()) << "openbox did not start (scripts/deps installs it)";
  }

  // GetWindowPlacement requires the length to be set before the call.
  static WINDOWPLACEMENT placement(HWND h) {
    WINDOWPLACEMENT p{};
    p.length = sizeof p;
    GetWindowPlacement(h, &p);
    return p;
  }

  // A window of the layer, shown by the manager; its X window in `id`.
  HWND shown(const char* title, const RECT& r, unsigned long* id) {
    HWND h = window(title, r.left, r.top, r.right - r.left, r.bottom - r.top);
    *id = find_window(title);
    // gtest's fatal assertions need a void function, so a missing window is only noted here;
    // callers assert on the id again before they use it.
    EXPECT_NE(*id, 0u);
    EXPECT_TRUE(*id && pump_until([&] { return window_info(*id).viewable; }));
    return h;
  }

  // The last WM_SIZE wins, as one command may cause several. With none in the log the result is
  // all ones, which matches no SIZE_ code, so a row cannot pass before its message has come.
  static WPARAM last_size_code(HWND h) {
    WPARAM code = ~WPARAM{0};
    for (const Recorded& r : Recorder::log())
      if (r.hwnd == h && r.msg == WM_SIZE) code = r.wp;
    return code;
  }

  Openbox wm_;
};

// The rows form one sequence: each starts from the state the row before left. Both minimised rows
// use the same command, but the first is brought back to normal and the second to maximised, so
// the state before minimising must be remembered.
TEST_F(ManagerStates, WhatTheManagerDoesIsTheWindowsOwn) {
  const RECT normal{100, 100, 500, 400};
  unsigned long id = 0;
  HWND h = shown("states", normal, &id);
  ASSERT_NE(id, 0u);
  std::string w = " " + hex(id);
  struct Row {
    const char* name;
    std::string command;
    UINT state;
    WPARAM size_code;
  } rows[] = {
      {"maximised by the manager", "wmctrl -i -r" + w + " -b add,maximized_vert,maximized_horz", SW_SHOWMAXIMIZED,
       SIZE_MAXIMIZED},
      {"restored by the manager", "wmctrl -i -r" + w + " -b remove,maximized_vert,maximized_horz", SW_SHOWNORMAL,
       SIZE_RESTORED},
      {"minimised", "xdotool windowminimize --sync" + w, SW_SHOWMINIMIZED, SIZE_MINIMIZED},
      {"brought back", "wmctrl -i -a" + w, SW_SHOWNORMAL, SIZE_RESTORED},
      {"maximised again", "wmctrl -i -r" + w + " -b add,maximized_vert,maximized_horz", SW_SHOWMAXIMIZED,
       SIZE_MAXIMIZED},
      {"minimised from there", "xdotool windowminimize --sync" + w, SW_SHOWMINIMIZED, SIZE_MINIMIZED},
      {"back maximised", "wmctrl -i -a" + w, SW_SHOWMAXIMIZED, SIZE_MAXIMIZED},
  };
  for (const Row& row : rows) {
    // Without this the WM_SIZE of an earlier row could satisfy this one.
    Recorder::clear();
    ASSERT_EQ(run(row.command).status, 0) << row.command;
    // The manager may set the state and the size in either order: both must have come.
    auto size_right = [&] {
      RECT r{};
      GetWindowRect(h, &r);
      // A maximised window must be wider than 900, against 400 at the start; a normal one must
      // have exactly its old rectangle; a minimised one may have any size.
      return row.state == SW_SHOWMAXIMIZED ? r.right - r.left > 900 : row.state != SW_SHOWNORMAL || same(r, normal);
    };
    EXPECT_TRUE(pump_until([&] {
      return placement(h).showCmd == row.state && last_size_code(h) == row.size_code && size_right();
    })) << row.name << ": show command " << placement(h).showCmd << ", WM_SIZE " << last_size_code(h);
    EXPECT_EQ(IsZoomed(h), row.state == SW_SHOWMAXIMIZED) << row.name;
    EXPECT_EQ(IsIconic(h), row.state == SW_SHOWMINIMIZED) << row.name;
    WINDOWPLACEMENT p = placement(h);
    // The normal rectangle must stay 100,100 - 500,400 in every row, also while the window is
    // maximised or minimised.
    EXPECT_TRUE(same(p.rcNormalPosition, normal)) << row.name << ": normal " << text(p.rcNormalPosition);
  }
}

TEST_F(ManagerStates, AWindowTheLayerMaximisedComesBackToItsNormalRectangle) {
  const RECT normal{120, 90, 470, 340};
  unsigned long id = 0;
  HWND h = shown("maximised here", normal, &id);
  ASSERT_NE(id, 0u);
  ShowWindow(h, SW_MAXIMIZE);
  // Waits for the X window itself to grow, so that the command to remove the state comes after the
  // manager has really set it.
  ASSERT_TRUE(pump_until([&] { return window_info(id).width > 900; })) << "the manager maximised it";
  ASSERT_EQ(run("wmctrl -i -r " + hex(id) + " -b remove,maximized_vert,maximized_horz").status, 0);
  EXPECT_TRUE(pump_until([&] { return !IsZoomed(h); }));
  RECT r{};
  EXPECT_TRUE(pump_until([&] {
    GetWindowRect(h, &r);
    return same(r, normal);
  })) << text(r);
  // The X window lacks the frame of 4 on each side and the caption of 19: 350 x 250 becomes 342 x
  // 223.
  EXPECT_TRUE(pump_until([&] {
    WindowInfo info = window_info(id);
    return info.width == 350 - 8 && info.height == 250 - 27;
  })) << "the manager restored it to " << window_info(id).width << " x " << window_info(id).height;
  // The wait above handled further events, which must not have moved or resized the window again.
  GetWindowRect(h, &r);
  EXPECT_TRUE(same(r, normal)) << text(r);
}

}  // namespace
}  // namespace xrtest::x11
