// Top-level windows as X windows: which part of the surface each shows, override-redirect
// pop-ups, names in UTF-8, class, icon, transient owners, showing, hiding and maximising.
#include <unistd.h>

#include <string>

#include "x11_harness.h"

namespace xrtest::x11 {
namespace {

// Creates windows through the Win32-style calls and then asks the X server, by way of the
// harness's command-line tools, what arrived there. Each test looks its X window up by title and
// compares geometry, properties or map state with what the styles and calls should give. The
// window layer runs inside this process and gets its work done while the queue is pumped, so a
// change made after creation is awaited with pump_until rather than read at once. The maximised
// sizes assume a screen of 1024 x 768.
class Windows : public X11Test {};

// One row of the style table: how to create the window, then what the X server must report for it.
struct ShapeCase {
  const char* title;
  DWORD style;
  DWORD ex_style;
  // Owned rows get the shared owner window; the others are created with none.
  bool owned;
  int left, top, right, bottom;  // the parts of the window rectangle the X window leaves out
  bool override_redirect;
};

// For the overlapped row the window rectangle is 300 x 200 at (100, 120), so the X window must be
// at (104, 143) with size 292 x 173: 300 - 4 - 4 by 200 - 23 - 4.
TEST_F(Windows, EachStyleShowsItsPartOfTheSurface) {
  const ShapeCase cases[] = {
      {"overlapped", WS_OVERLAPPEDWINDOW, 0, false, 4, 23, 4, 4, false},
      {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, true, 3, 22, 3, 3, false},
      {"bordered pop-up", WS_POPUP | WS_BORDER, 0, true, 0, 0, 0, 0, false},
      {"drop-down", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, true, 0, 0, 0, 0, true},
  };
  // Covers x from 600 and y from 400, clear of the rectangle that the cases use.
  HWND owner = window("owner", 600, 400, 200, 150);
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.title);
    HWND h = window(c.title, 100, 120, 300, 200, c.style | WS_VISIBLE, c.owned ? owner : nullptr, c.ex_style);
    ASSERT_NE(h, nullptr);
    unsigned long id = find_window(c.title);
    ASSERT_NE(id, 0u);
    WindowInfo info;
    // The report is stored from inside the condition, so the checks below use the very one that
    // showed the window viewable.
    ASSERT_TRUE(pump_until([&] { return (info = window_info(id)).viewable; }));
    EXPECT_EQ(info.x, 100 + c.left);
    EXPECT_EQ(info.y, 120 + c.top);
    EXPECT_EQ(info.width, 300 - c.left - c.right);
    EXPECT_EQ(info.height, 200 - c.top - c.bottom);
    EXPECT_EQ(info.override_redirect, c.override_redirect);
    DestroyWindow(h);
  }
}

TEST_F(Windows, NamesAreUtf8AndFollowTheWindowText) {
  // "Grüße – 1": the dash is Windows-1252 0x96, which Latin-1 lacks.
  HWND h = window("Gr\xFC\xDF" "e \x96 1", 50, 50, 300, 200);
  // The search takes a regular expression, so the pattern skips the letters outside ASCII and
  // matches whatever encoding the tool sees.
  unsigned long id = find_window("Gr.* 1");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(property(id, "_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = \"Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 1\"");
  EXPECT_EQ(property(id, "WM_NAME"), "WM_NAME(UTF8_STRING) = \"Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 1\"");

  // The literal is split before the "e" because a hex escape takes every hex digit that follows
  // it, and "e" is one.
  SetWindowTextA(h, "Gr\xFC\xDF" "e");
  std::string latin1;
  EXPECT_TRUE(pump_until([&] {
    latin1 = property(id, "WM_NAME");
    // The property itself holds Latin-1, but property() runs xprop in a UTF-8 locale, so ü and ß
    // are printed as two bytes each.
    return latin1 == "WM_NAME(STRING) = \"Gr\xC3\xBC\xC3\x9F" "e\"";
  })) << "a title Latin-1 can hold is a STRING: " << latin1;
  EXPECT_EQ(property(id, "_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = \"Gr\xC3\xBC\xC3\x9F" "e\"");
}

TEST_F(Windows, ClassAndProtocolsNameTheHost) {
  window("classed", 50, 50, 300, 200);
  unsigned long id = find_window("classed");
  ASSERT_NE(id, 0u);
  // The second string is the window class name that window() passes when it creates the window.
  EXPECT_EQ(property(id, "WM_CLASS"), "WM_CLASS(STRING) = \"xr-host\", \"Recorder\"");
  EXPECT_NE(property(id, "WM_PROTOCOLS").find("WM_DELETE_WINDOW"), std::string::npos);
  // The layer runs inside the test, so the process it reports is this one.
  EXPECT_EQ(property(id, "_NET_WM_PID"), "_NET_WM_PID(CARDINAL) = " + std::to_string(getpid()));
}

TEST_F(Windows, OwnedWindowsAreTransientForTheirOwner) {
  HWND owner = window("the owner", 50, 50, 300, 200);
  window("the owned", 80, 80, 200, 100, WS_POPUP | WS_CAPTION | WS_VISIBLE, owner);
  unsigned long owner_id = find_window("the owner"), owned_id = find_window("the owned");
  ASSERT_NE(owner_id, 0u);
  ASSERT_NE(owned_id, 0u);
  EXPECT_EQ(property(owned_id, "WM_TRANSIENT_FOR"), "WM_TRANSIENT_FOR(WINDOW): window id # " + hex(owner_id));
  // property() returns an empty string for a property that is not set, which is what a window
  // without an owner must have.
  EXPECT_EQ(property(owner_id, "WM_TRANSIENT_FOR"), "");
  EXPECT_NE(property(owned_id, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);
}

// A 2 x 1 icon: opaque red, half-transparent blue.
const uint32_t kIconPixels[] = {0xFFFF0000u, 0x800000FFu};
const ICONIMAGEA kIcon = {2, 1, kIconPixels};
const RESOURCEENTRYA kResources[] = {{RESOURCE_ICON, "TESTICON", &kIcon, 1}};

// The property is the width, the height and then one ARGB value per pixel: 2, 1, then 0xFFFF0000 =
// 4294901760 and 0x800000FF = 2147483903. The alpha of the second pixel must survive unchanged.
TEST_F(Windows, TheClassIconIsTheWindowIcon) {
  ASSERT_TRUE(RegisterModuleResources(instance(), kResources, 1));
  WNDCLASSA wc{};
  wc.lpfnWndProc = Recorder::proc;
  wc.hInstance = instance();
  wc.hIcon = LoadIconA(instance(), "TESTICON");
  wc.lpszClassName = "IconWindow";
  ASSERT_TRUE(RegisterClassA(&wc));
  CreateWindowExA(0, "IconWindow", "with icon", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                  nullptr, instance(), nullptr);
  unsigned long id = find_window("with icon");
  ASSERT_NE(id, 0u);
  // The format makes xprop print the raw 32-bit numbers in one list.
  Output r = run("xprop -id " + hex(id) + " -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON");
  EXPECT_EQ(r.out, "_NET_WM_ICON(CARDINAL) = 2, 1, 4294901760, 2147483903");
  UnregisterModuleResources(instance());
}

// The same id is asked about throughout, so the X window has to outlive being hidden.
TEST_F(Windows, HidingWithdrawsAndShowingMapsAgain) {
  HWND h = window("shy", 50, 50, 300, 200);
  unsigned long id = find_window("shy");
  ASSERT_NE(id, 0u);
  ShowWindow(h, SW_HIDE);
  EXPECT_TRUE(pump_until([&] { return !window_info(id).viewable; }));
  ShowWindow(h, SW_SHOWNORMAL);
  EXPECT_TRUE(pump_until([&] { return window_info(id).viewable; }));
}

TEST_F(Windows, MaximisingAsksTheWindowManagerForBothDirections) {
  HWND h = window("big", 50, 50, 300, 200, WS_OVERLAPPEDWINDOW);
  unsigned long id = find_window("big");
  ASSERT_NE(id, 0u);
  ShowWindow(h, SW_SHOWMAXIMIZED);
  std::string state;
  EXPECT_TRUE(pump_until([&] {
    state = property(id, "_NET_WM_STATE");
    return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
           state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
  })) << state;
  // Without a window manager the layer's own maximised rectangle is what shows.
  WindowInfo info = window_info(id);
  // The 1024 x 768 rectangle less the overlapped frame: 4 + 4 across, and 23 + 4 down, leaving
  // 1016 x 741.
  EXPECT_EQ(info.width, 1024 - 8);
  EXPECT_EQ(info.height, 768 - 27);

  ShowWindow(h, SW_HIDE);
  ShowWindow(h, SW_SHOWNORMAL);
  // Showing the window as normal after hiding it must leave no state property behind, since
  // property() is empty when xprop finds none.
  EXPECT_TRUE(pump_until([&] { return property(id, "_NET_WM_STATE").empty(); }));
}

}  // namespace
}  // namespace xrtest::x11
