// One window with every control the message centre uses - a menu bar, a list box, a
// combo box, a check box - driven with injected input, and a message box over it; the
// screenshot taken while the box waits shows them all drawn. Set XR_SHOWCASE_PNG to keep
// the picture somewhere.
#include <cstdlib>

#include "support/fixtures.h"
#include "support/window_fixture.h"

namespace t = platform::testing;
using xrtest::Recorder;

namespace {

const MENUITEMTEMPLATEA kMenu[] = {
    {MF_POPUP, 0, "&Datei"},
    {MF_END, 100, "&Schlie\xDF" "en\tAlt+X"},
    {MF_POPUP | MF_END, 0, "&Anzeige"},
    {MF_CHECKED | MF_END, 901, "mit &Header\tF12"},
};

class Showcase : public xrtest::WindowTest {};

TEST_F(Showcase, EveryControlDrawnAndDriven) {
  const RESOURCEENTRYA entries[] = {{RESOURCE_MENU, "SHOW", kMenu, 4}};
  RegisterModuleResources(instance(), entries, 1);
  HWND h = top(250, 180, 520, 400, WS_OVERLAPPEDWINDOW | WS_VISIBLE);  // round the screen centre
  SetMenu(h, LoadMenuA(instance(), "SHOW"));
  HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 10, 40,
                              180, 120, h, reinterpret_cast<HMENU>(1), instance(), nullptr);
  HWND combo = CreateWindowExA(0, "Combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 8, 180, 150, h,
                               reinterpret_cast<HMENU>(2), instance(), nullptr);
  HWND check = CreateWindowExA(0, "Button", "&Mit Header", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, 210, 8, 120, 20, h,
                               reinterpret_cast<HMENU>(3), instance(), nullptr);
  for (HWND c : {list, combo, check}) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  for (const char* s : {"Eingang", "Rundspruch", "Gesendet", "Archiv", "Entw\xFC" "rfe", "Papierkorb", "Alt 1",
                        "Alt 2", "Alt 3", "Alt 4"})
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  for (const char* s : {"Mail:Eingang", "Mail:Rundspruch", "News: ampr.de.talk"})
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  t::run_until_idle();

  // The list: a click and two keys; the combo box: opened with Alt+Down, Down, Enter.
  t::click(list, POINT{20, 5});
  t::press(VK_DOWN);
  t::press(VK_DOWN);
  t::run_until_idle();
  SetFocus(combo);
  t::press(VK_DOWN, t::alt);
  t::press(VK_DOWN);
  t::press(VK_RETURN);
  t::run_until_idle();
  // The check box: a click notifies; checking is the owner's business.
  Recorder::clear();
  t::click(check, POINT{5, 5});
  t::run_until_idle();
  EXPECT_EQ(Recorder::messages(h, {WM_COMMAND}).size(), 1u);
  SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);

  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);

  xrtest::TempDir dir;
  const char* keep = std::getenv("XR_SHOWCASE_PNG");
  std::string png = keep ? keep : dir.file("showcase.png");
  COLORREF menu_bar = CLR_INVALID, selection = CLR_INVALID, box = CLR_INVALID;
  bool saved = false;
  t::set_wait_hook([&] {
    if (!t::modal_window()) return;
    saved = t::save_png(h, png);
    menu_bar = t::window_pixel(h, 200, 4 + 19 + 10);  // right of the bar's items
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    selection = t::client_pixel(list, item.right - 3, item.top + 2);
    RECT r, w;
    GetWindowRect(t::modal_window(), &r);
    GetWindowRect(h, &w);
    box = t::window_pixel(h, r.left - w.left + 6, r.bottom - w.top - 6);
    t::press(VK_RETURN);
  });
  EXPECT_EQ(MessageBoxA(h, "Alle Steuerelemente sind gezeichnet.", "Probe", MB_OK | MB_ICONQUESTION), IDOK);
  t::set_wait_hook(nullptr);
  EXPECT_TRUE(saved);
  EXPECT_EQ(menu_bar, GetSysColor(COLOR_MENU));
  EXPECT_NE(selection, GetSysColor(COLOR_WINDOW)) << "the selected row is marked";
  EXPECT_EQ(box, GetSysColor(COLOR_BTNFACE)) << "the message box lies over the window";
  UnregisterModuleResources(instance());
}

}  // namespace
