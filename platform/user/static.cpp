// The "Static" control: left-aligned, word-wrapped text (SS_LEFT) or a module's icon
// (SS_ICON, named by the window text). It is transparent to the mouse.
#include "user/control_drawing.h"
#include "user/cursor.h"
#include "user/system_class.h"
#include "user/window.h"

namespace platform::user {
namespace {

// Paints a label or an icon, keeping two values of its own, a font and an icon handle, in the
// window's extra bytes, while the text stays in the window record. static_proc routes the
// messages: creation and new text go through load_icon when the style asks for an icon, and
// painting reads back what was stored. The class is added by the initialiser of a constant, so it
// needs no call from elsewhere.
constexpr int kSlotFont = 0;
constexpr int kSlotIcon = 8;
// Room for both slots: each is read and written as a whole LONG_PTR, so on a 64-bit build the font
// fills bytes 0 to 7 and the icon 8 to 15.
constexpr int kExtra = 16;
constexpr DWORD kTypeMask = 0x1F;

DWORD style_of(HWND h) { return static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE)); }
bool is_icon(HWND h) { return (style_of(h) & kTypeMask) == SS_ICON; }
HFONT font_of(HWND h) { return reinterpret_cast<HFONT>(GetWindowLongPtrA(h, kSlotFont)); }
HICON icon_of(HWND h) { return reinterpret_cast<HICON>(GetWindowLongPtrA(h, kSlotIcon)); }
void repaint(HWND h) { InvalidateRect(h, nullptr, TRUE); }

// An icon static takes the icon's size, as the platform's does.
void load_icon(HWND h) {
  Window* w = find(h);
  if (!w) return;
  HICON icon = LoadIconA(w->instance, w->text.c_str());
  SetWindowLongPtrA(h, kSlotIcon, reinterpret_cast<LONG_PTR>(icon));
  if (const ICONIMAGEA* image = icon_image(icon))
    SetWindowPos(h, nullptr, 0, 0, image->width, image->height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT set_text(HWND h, WPARAM wp, LPARAM lp) {
  // The text must be stored first, because load_icon takes the icon's name from it.
  LRESULT r = DefWindowProcA(h, WM_SETTEXT, wp, lp);
  if (is_icon(h)) load_icon(h);
  repaint(h);
  return r;
}

void set_font(HWND h, WPARAM font, LPARAM redraw) {
  SetWindowLongPtrA(h, kSlotFont, static_cast<LONG_PTR>(font));
  if (LOWORD(redraw)) repaint(h);
}

void paint_text(HDC dc, HWND h, RECT r) {
  Window* w = find(h);
  if (!w) return;
  HGDIOBJ old_font = SelectObject(dc, font_or_system(font_of(h)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(h) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  UINT format = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | ((style_of(h) & SS_NOPREFIX) ? DT_NOPREFIX : 0);
  DrawTextA(dc, w->text.c_str(), -1, &r, format);
  SelectObject(dc, old_font);
}

void paint(HWND h) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  // WM_ERASEBKGND erases nothing and the text is drawn transparent, so without this fill the old
  // text would show through the new.
  FillRect(dc, &r, parent_background(h));
  if (is_icon(h))
    DrawIcon(dc, 0, 0, icon_of(h));
  else
    paint_text(dc, h, r);
  EndPaint(h, &ps);
}

LRESULT CALLBACK static_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      if (is_icon(h)) load_icon(h);
      return 0;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETTEXT: return set_text(h, wp, lp);
    case WM_SETFONT: set_font(h, wp, lp); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_of(h));
    case WM_ENABLE: repaint(h); return 0;
    case WM_ERASEBKGND: return 1;  // painting covers the whole control
    case WM_PAINT: paint(h); return 0;
    default: return DefWindowProcA(h, msg, wp, lp);
  }
}

const bool registered = (add_system_class({"Static", 0, static_proc, kExtra, IDC_ARROW, 0}), true);

}  // namespace
}  // namespace platform::user
