// The "Button" control: push buttons (plain and default) and check boxes (BS_CHECKBOX,
// which never checks itself, and BS_AUTOCHECKBOX). A click, Space or BM_CLICK sends
// BN_CLICKED to the parent; a click takes the focus.
//
// Sections: state | clicking | messages | painting | procedure
#include "user/control_drawing.h"
#include "user/dialog.h"
#include "user/system_class.h"
#include "user/window.h"

namespace platform::user {
namespace {

// ---------------------------------------------------------------- state
// Window extra slots: the state bits and the font.
constexpr int kSlotState = 0;
constexpr int kSlotFont = 8;
constexpr int kExtra = 16;

// BST_CHECKED, BST_PUSHED and BST_FOCUS as the platform reports them, and our own
// bits for a press under way.
constexpr LONG_PTR kCheckMask = 0x3;
constexpr LONG_PTR kReported = kCheckMask | BST_PUSHED | BST_FOCUS;
constexpr LONG_PTR kMousePress = 0x100;  // the button holds the capture
constexpr LONG_PTR kSpacePress = 0x200;

LONG_PTR state(HWND h) { return GetWindowLongPtrA(h, kSlotState); }
bool has(HWND h, LONG_PTR bits) { return (state(h) & bits) != 0; }

DWORD type_of(HWND h) { return static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE)) & BS_TYPEMASK; }
bool is_push(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

void repaint(HWND h) { InvalidateRect(h, nullptr, FALSE); }

// Sets or clears bits; repaints when a visible bit changed.
void change(HWND h, LONG_PTR bits, bool on) {
  LONG_PTR old = state(h);
  LONG_PTR now = on ? (old | bits) : (old & ~bits);
  if (now == old) return;
  SetWindowLongPtrA(h, kSlotState, now);
  if ((old ^ now) & kReported) repaint(h);
}

// ---------------------------------------------------------------- clicking

void notify_clicked(HWND h) {
  if (type_of(h) == BS_AUTOCHECKBOX) {
    LONG_PTR s = state(h);
    SetWindowLongPtrA(h, kSlotState, (s & ~kCheckMask) | ((s & BST_CHECKED) ? 0 : BST_CHECKED));
    repaint(h);
  }
  Window* w = find(h);
  if (!w || !w->is_child()) return;
  SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), BN_CLICKED), reinterpret_cast<LPARAM>(h));
}

bool inside(HWND h, LPARAM lp) {
  RECT r;
  GetClientRect(h, &r);
  return PtInRect(&r, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}) != FALSE;
}

void begin_mouse_press(HWND h) {
  SetFocus(h);
  if (!IsWindow(h)) return;
  SetCapture(h);
  change(h, kMousePress | BST_PUSHED, true);
}

void follow_mouse(HWND h, LPARAM lp) {
  if (has(h, kMousePress)) change(h, BST_PUSHED, inside(h, lp));
}

// Released inside: the click happens; released outside: nothing.
void end_mouse_press(HWND h, LPARAM lp) {
  if (!has(h, kMousePress)) return;
  change(h, kMousePress | BST_PUSHED, false);
  if (GetCapture() == h) ReleaseCapture();
  if (inside(h, lp)) notify_clicked(h);
}

void begin_space_press(HWND h) {
  if (!has(h, kSpacePress)) change(h, kSpacePress | BST_PUSHED, true);
}

void end_space_press(HWND h) {
  if (!has(h, kSpacePress)) return;
  bool pushed = has(h, BST_PUSHED);
  change(h, kSpacePress | BST_PUSHED, false);
  if (pushed) notify_clicked(h);
}

// A press that loses the capture or the focus ends without a click.
void cancel_press(HWND h) {
  bool captured = has(h, kMousePress);
  change(h, kMousePress | kSpacePress | BST_PUSHED, false);
  if (captured && GetCapture() == h) ReleaseCapture();
}

// BM_CLICK is a press and release of the mouse button inside the button.
void click(HWND h) {
  send(h, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  if (IsWindow(h)) send(h, WM_LBUTTONUP, 0, 0);
}

// ---------------------------------------------------------------- messages

LRESULT dialog_code(HWND h) {
  switch (type_of(h)) {
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    default: return DLGC_BUTTON;
  }
}

// Push buttons have no check state.
void set_check(HWND h, WPARAM check) {
  DWORD type = type_of(h);
  if (is_push(type)) return;
  LONG_PTR s = state(h);
  LONG_PTR now = (s & ~kCheckMask) | (check ? BST_CHECKED : BST_UNCHECKED);
  if (now == s) return;
  SetWindowLongPtrA(h, kSlotState, now);
  repaint(h);
}

// Only the type changes: the dialog manager switches push buttons between plain and
// default as the focus moves.
void set_style(HWND h, WPARAM style, LPARAM redraw) {
  auto old = static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE));
  SetWindowLongPtrA(h, GWL_STYLE, static_cast<LONG_PTR>((old & ~BS_TYPEMASK) | (style & BS_TYPEMASK)));
  if (LOWORD(redraw)) repaint(h);
}

void set_font(HWND h, WPARAM font, LPARAM redraw) {
  SetWindowLongPtrA(h, kSlotFont, static_cast<LONG_PTR>(font));
  if (LOWORD(redraw)) repaint(h);
}

HFONT font_of(HWND h) { return reinterpret_cast<HFONT>(GetWindowLongPtrA(h, kSlotFont)); }

// The dialog manager makes a push button that takes the focus its default button.
void focus_changed(HWND h, bool gained, HWND new_focus) {
  if (!gained) cancel_press(h);
  change(h, BST_FOCUS, gained);
  Window* w = find(h);
  if (w && w->is_child() && is_push(type_of(h))) dialog_focus_moved(w->parent, new_focus);
}

// ---------------------------------------------------------------- painting

std::string text_of(HWND h) {
  Window* w = find(h);
  return w ? w->text : std::string();
}

void text_colour(HDC dc, HWND h) { SetTextColor(dc, GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT)); }

void paint_push_button(HDC dc, HWND h, RECT r) {
  if (type_of(h) == BS_DEFPUSHBUTTON) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  bool pushed = has(h, BST_PUSHED);
  fill_colour(dc, r, COLOR_BTNFACE);
  if (pushed)
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
  else
    raised_edge(dc, r);
  RECT text = r;
  if (pushed) OffsetRect(&text, 1, 1);
  text_colour(dc, h);
  std::string t = text_of(h);
  DrawTextA(dc, t.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (has(h, BST_FOCUS)) {
    InflateRect(&r, -3, -3);
    dotted_frame(dc, r);
  }
}

constexpr int kBoxSize = 13;
constexpr int kBoxGap = 4;

// A tick in the 9 x 9 inside of the box: a column per x, three pixels high.
void paint_check_mark(HDC dc, int x, int y) {
  static const int tops[] = {3, 4, 5, 4, 3, 2, 1};
  HBRUSH ink = GetSysColorBrush(COLOR_WINDOWTEXT);
  for (int i = 0; i < 7; ++i) {
    RECT column{x + 1 + i, y + tops[i], x + 2 + i, y + tops[i] + 3};
    FillRect(dc, &column, ink);
  }
}

void paint_check_box(HDC dc, HWND h, const RECT& r) {
  FillRect(dc, &r, parent_background(h));
  int top = (r.bottom - r.top - kBoxSize) / 2;
  RECT box{r.left, top, r.left + kBoxSize, top + kBoxSize};
  sunken_edge(dc, box);
  RECT inside_box{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
  fill_colour(dc, inside_box, has(h, BST_PUSHED) || !IsWindowEnabled(h) ? COLOR_BTNFACE : COLOR_WINDOW);
  if (has(h, BST_CHECKED)) paint_check_mark(dc, inside_box.left, inside_box.top);
  RECT text{box.right + kBoxGap, r.top, r.right, r.bottom};
  text_colour(dc, h);
  std::string t = text_of(h);
  DrawTextA(dc, t.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (!has(h, BST_FOCUS) || t.empty()) return;
  RECT extent = text;
  DrawTextA(dc, t.c_str(), -1, &extent, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
  int height = extent.bottom - extent.top;
  RECT frame{text.left - 1, (r.bottom + r.top - height) / 2 - 1, std::min(extent.right + 1, r.right),
             (r.bottom + r.top + height) / 2 + 1};
  dotted_frame(dc, frame);
}

void paint(HWND h) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  HGDIOBJ old_font = SelectObject(dc, font_or_system(font_of(h)));
  SetBkMode(dc, TRANSPARENT);
  if (is_push(type_of(h)))
    paint_push_button(dc, h, r);
  else
    paint_check_box(dc, h, r);
  SelectObject(dc, old_font);
  EndPaint(h, &ps);
}

// ---------------------------------------------------------------- procedure

LRESULT CALLBACK button_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_GETDLGCODE: return dialog_code(h);
    case WM_LBUTTONDOWN: begin_mouse_press(h); return 0;
    case WM_MOUSEMOVE: follow_mouse(h, lp); return 0;
    case WM_LBUTTONUP: end_mouse_press(h, lp); return 0;
    case WM_CAPTURECHANGED: cancel_press(h); return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE) begin_space_press(h);
      return 0;
    case WM_KEYUP:
      if (wp == VK_SPACE) end_space_press(h);
      return 0;
    case WM_SETFOCUS: focus_changed(h, true, h); return 0;
    case WM_KILLFOCUS: focus_changed(h, false, reinterpret_cast<HWND>(wp)); return 0;
    case BM_CLICK: click(h); return 0;
    case BM_GETCHECK: return state(h) & kCheckMask;
    case BM_SETCHECK: set_check(h, wp); return 0;
    case BM_GETSTATE: return state(h) & kReported;
    case BM_SETSTATE: change(h, BST_PUSHED, wp != 0); return 0;
    case BM_SETSTYLE: set_style(h, wp, lp); return 0;
    case WM_SETFONT: set_font(h, wp, lp); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_of(h));
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(h, msg, wp, lp);
      repaint(h);
      return r;
    }
    case WM_ENABLE: repaint(h); return 0;
    case WM_ERASEBKGND: return 1;  // painting covers the whole button
    case WM_PAINT: paint(h); return 0;
    default: return DefWindowProcA(h, msg, wp, lp);
  }
}

const bool registered = (add_system_class({"Button", 0, button_proc, kExtra, IDC_ARROW, 0}), true);

}  // namespace
}  // namespace platform::user
