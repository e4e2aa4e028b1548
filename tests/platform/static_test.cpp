// The "Static" control: transparent to the mouse, text on the parent's background that
// repaints when it changes, and icons from the module's resources at their own size.
#include "support/window_fixture.h"

using xrtest::Recorder;
namespace t = platform::testing;

namespace {

class Statics : public xrtest::WindowTest {};

// Compares the client pixels one by one and stops at the first that differs from the background.
// It sees only what has been drawn, so let the loop run idle before calling it; an empty client
// area has no ink.
bool has_ink(HWND h, COLORREF background) {
  RECT r;
  GetClientRect(h, &r);
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x)
      if (t::client_pixel(h, x, y) != background) return true;
  return false;
}

// The label sits at 10, 10 in a parent without a frame, so a click at 5, 5 in the label must reach
// the parent as 15, 15.
TEST_F(Statics, ClicksGoThroughToTheParent) {
  HWND parent = top(0, 0, 200, 100, WS_POPUP | WS_VISIBLE);
  HWND label = CreateWindowExA(0, "Static", "&Name:", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 80, 20, parent,
                               nullptr, instance(), nullptr);
  t::run_until_idle();
  Recorder::clear();
  t::click(label, POINT{5, 5});
  t::run_until_idle();
  // At the point clicked, in the parent's coordinates.
  const LPARAM at = MAKELPARAM(15, 15);
  EXPECT_TRUE(Recorder::sequence(parent, {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}},
                                 {WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(SendMessageA(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(Statics, TextIsDrawnOnTheParentsBackgroundAndRepaintedWhenSet) {
  HWND parent = top(0, 0, 200, 100, WS_POPUP | WS_VISIBLE);
  HWND label = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 80, 20, parent, nullptr,
                               instance(), nullptr);
  SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)), FALSE);
  t::run_until_idle();
  // Checked before the text is set: it shows that the empty label matches the parent's background,
  // so ink found later can only come from the text.
  EXPECT_FALSE(has_ink(label, GetSysColor(COLOR_WINDOW))) << "the parent's window brush, no text yet";
  SetWindowTextA(label, "Ordner");
  RECT update;
  // Has to come before the loop runs, because painting empties the update region. FALSE asks
  // without erasing.
  EXPECT_TRUE(GetUpdateRect(label, &update, FALSE));
  t::run_until_idle();
  EXPECT_TRUE(has_ink(label, GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(SendMessageA(label, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(GetStockObject(ANSI_VAR_FONT)));
}

TEST_F(Statics, IconTakesItsImageAndSize) {
  static uint32_t pixels[8 * 8];
  // Opaque red with the alpha in the top byte; a COLORREF keeps red in its lowest byte, hence
  // RGB(255, 0, 0) in the check below.
  for (auto& p : pixels) p = 0xFFFF0000;
  static const ICONIMAGEA image{8, 8, pixels};
  const RESOURCEENTRYA entries[] = {{RESOURCE_ICON, "ROT", &image, 1}};
  // Registered before the control is made, since an SS_ICON control takes its window text, "ROT",
  // as the name of the icon to load.
  RegisterModuleResources(instance(), entries, 1);
  HWND parent = top(0, 0, 200, 100, WS_POPUP | WS_VISIBLE);
  HWND icon = CreateWindowExA(0, "Static", "ROT", WS_CHILD | WS_VISIBLE | SS_ICON, 10, 10, 50, 50, parent, nullptr,
                              instance(), nullptr);
  t::run_until_idle();
  RECT r;
  GetClientRect(icon, &r);
  // The control was created 50 by 50 and has taken the image's 8 by 8 instead.
  EXPECT_EQ(r.right, 8);
  EXPECT_EQ(r.bottom, 8);
  EXPECT_EQ(t::client_pixel(icon, 4, 4), RGB(255, 0, 0));
  // Takes the test's icon out of the module again, so that later tests using the same instance do
  // not find it.
  UnregisterModuleResources(instance());
}

}  // namespace
