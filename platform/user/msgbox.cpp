// MessageBoxA: a dialog of the dialog class with an icon, the word-wrapped text in a
// static control and the buttons "OK" or "OK" and "Abbrechen", centred on the screen
// and run modally. Escape is Cancel, or OK when there is no Cancel button.
#include <algorithm>
#include <string>

#include "user/dialog.h"
#include "user/msgbox_icons.h"

namespace platform::user {
namespace {

// Measures the text first, then builds a box to fit, runs it as a modal dialog and returns the id
// of the button that ended it. The Layout lives on MessageBoxA's stack, and the box keeps only a
// pointer to it for painting the icon and interpreting Cancel, so it must outlive the box. A box
// that cannot be fully built is destroyed and the call returns 0.
constexpr int kMargin = 12;
constexpr int kIconGap = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kTextId = 0xFFFF;  // the static text, as the platform numbers it
constexpr UINT kTextFormat = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
constexpr UINT kIconMask = 0xF0;
constexpr UINT kButtonsMask = 0x0F;

struct ButtonSpec {
  int id;
  const char* label;
};

// Positions are in client coordinates of the box. An icon of 0 means none, and no room is reserved
// for it.
struct Layout {
  UINT icon = 0;
  POINT icon_at{kMargin, kMargin};
  RECT text{};
  int buttons_top = 0;
  SIZE client{};
  int buttons = 1;
};

HFONT box_font() { return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)); }

// DT_CALCRECT draws nothing; it sets the rectangle to the size of the wrapped text. A single word
// longer than the limit can make the result wider than the limit.
SIZE measure(HDC dc, const char* text, int limit) {
  RECT r{0, 0, limit, 0};
  DrawTextA(dc, text, -1, &r, kTextFormat | DT_CALCRECT);
  return SIZE{r.right, r.bottom};
}

int caption_width(HDC dc, const char* caption) {
  SIZE s{};
  GetTextExtentPoint32A(dc, caption, lstrlenA(caption), &s);
  return s.cx + 3 * kMargin + 16;  // room for the close box
}

// The text wraps at two thirds of the screen; a text lower than the icon is centred on it.
Layout lay_out(const char* text, const char* caption, UINT icon, int buttons) {
  Layout l;
  l.icon = icon;
  l.buttons = buttons;
  int icon_room = icon ? kMessageIconSize + kIconGap : 0;
  // On a screen 1024 wide and without an icon the limit is 682 - 24 = 658. The lower bound keeps
  // it positive on a very narrow screen.
  int limit = std::max(kButtonWidth, GetSystemMetrics(SM_CXSCREEN) * 2 / 3 - 2 * kMargin - icon_room);
  HDC dc = GetDC(nullptr);
  // Measuring needs the font the controls will get, or the static text could wrap differently from
  // its rectangle. The old font goes back before the DC is released.
  HGDIOBJ old = SelectObject(dc, box_font());
  SIZE t = measure(dc, text, limit);
  int caption_room = caption_width(dc, caption);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The taller of text and icon sets the height of the upper part. The icon stays at the top
  // margin, so a long text runs on below it.
  int content = std::max(static_cast<int>(t.cy), icon ? kMessageIconSize : 0);
  int text_top = kMargin + (content - t.cy) / 2;
  l.text = RECT{kMargin + icon_room, text_top, kMargin + icon_room + t.cx, text_top + t.cy};
  l.buttons_top = kMargin + content + kMargin;
  int row = buttons * kButtonWidth + (buttons - 1) * kButtonGap;
  // The widest of text, button row and caption decides. Two buttons take 2 * 75 + 8 = 158, so with
  // the margins the client is at least 182 wide.
  l.client.cx = std::max({static_cast<int>(l.text.right) + kMargin, row + 2 * kMargin, caption_room});
  l.client.cy = l.buttons_top + kButtonHeight + kMargin;
  return l;
}

// Returning FALSE leaves a message to the default dialog processing, by the usual dialog procedure
// convention.
intptr_t CALLBACK box_proc(HWND box, UINT msg, WPARAM wp, LPARAM) {
  auto* l = reinterpret_cast<const Layout*>(GetWindowLongPtrA(box, DWLP_USER));
  switch (msg) {
    case WM_COMMAND: {
      int id = LOWORD(wp);
      if (HIWORD(wp) != BN_CLICKED || (id != IDOK && id != IDCANCEL)) return FALSE;
      // Escape arrives as IDCANCEL even when the box has no such button, so with a single button
      // it is reported as IDOK.
      EndDialog(box, (id == IDCANCEL && l && l->buttons == 1) ? IDOK : id);
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(box, &ps);
      if (l) draw_message_icon(dc, l->icon_at.x, l->icon_at.y, l->icon);
      EndPaint(box, &ps);
      return TRUE;
    }
    default: return FALSE;
  }
}

// For a child window the menu parameter of CreateWindowExA carries the control id, which
// WM_COMMAND and GetDlgItem use later.
HWND add_control(HWND box, const char* cls, const char* text, DWORD style, const RECT& r, int id) {
  HWND h = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, box, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                           nullptr);
  if (h) SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(box_font()), FALSE);
  return h;
}

// The buttons centred in their row, the first the default one with the focus.
bool add_buttons(HWND box, const Layout& l) {
  // The order matters: the first l.buttons entries are used, so a count of 1 gives OK alone.
  static const ButtonSpec kButtons[] = {{IDOK, "OK"}, {IDCANCEL, "Abbrechen"}};
  int row = l.buttons * kButtonWidth + (l.buttons - 1) * kButtonGap;
  int left = (l.client.cx - row) / 2;
  for (int i = 0; i < l.buttons; ++i) {
    RECT r{left, l.buttons_top, left + kButtonWidth, l.buttons_top + kButtonHeight};
    // Only the first button starts a group, so the arrow keys treat both buttons as one.
    DWORD style = WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (i == 0 ? WS_GROUP : 0);
    if (!add_control(box, "Button", kButtons[i].label, style, r, kButtons[i].id)) return false;
    left += kButtonWidth + kButtonGap;
  }
  SendMessageA(box, DM_SETDEFID, IDOK, 0);
  return true;
}

HWND create_box(HWND owner, const char* text, const char* caption, const Layout& l) {
  HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME, kDialogClass, caption, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
                             0, 0, owner, nullptr, nullptr, nullptr);
  if (!box) return nullptr;
  // The layout pointer is stored before box_proc is installed, so the procedure finds it from its
  // first message on.
  SetWindowLongPtrA(box, DWLP_USER, reinterpret_cast<LONG_PTR>(&l));
  SetWindowLongPtrA(box, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(box_proc));
  SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(box_font()), FALSE);
  set_client_size(box, l.client.cx, l.client.cy);
  RECT w;
  // Centring needs the outer size with frame and caption, which is known only after the client
  // size has been set.
  GetWindowRect(box, &w);
  SetWindowPos(box, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (w.right - w.left)) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - (w.bottom - w.top)) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Destroying the box also destroys the controls already added to it.
  if (!add_control(box, "Static", text, SS_LEFT | SS_NOPREFIX, l.text, kTextId) || !add_buttons(box, l)) {
    DestroyWindow(box);
    return nullptr;
  }
  return box;
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (owner && !IsWindow(owner)) owner = nullptr;
  if (!text) text = "";
  if (!caption) caption = "Fehler";
  int buttons = (type & kButtonsMask) == MB_OKCANCEL ? 2 : 1;
  // A type of 0x41 splits into button set 1, MB_OKCANCEL, and icon 0x40, MB_ICONINFORMATION. Icon
  // values above that one count as no icon.
  UINT icon = type & kIconMask;
  if (icon > MB_ICONINFORMATION) icon = 0;
  Layout layout = lay_out(text, caption, icon, buttons);
  HWND box = create_box(owner, text, caption, layout);
  if (!box) return 0;
  SetFocus(GetDlgItem(box, IDOK));
  intptr_t result = run_modal_dialog(box);
  // Zero is MessageBoxA's failure value, so a negative result from the dialog becomes 0 too.
  return result > 0 ? static_cast<int>(result) : 0;
}
