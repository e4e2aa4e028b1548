// The "Combobox" control as a drop-down list (CBS_DROPDOWNLIST): a field that shows the
// selected item, a button, and a pop-up list box below it that holds the items.
//
// Sections: state | notifications | the drop-down list | selection | painting | size and
// font | keys and mouse | window procedure | the drop-down list's procedure | classes
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "user/control_drawing.h"
#include "user/listbox.h"
#include "user/system_class.h"
#include "user/window.h"

namespace platform::user {
namespace {

// ---------------------------------------------------------------- state

struct ComboBox {
  HWND hwnd = nullptr;
  HWND list = nullptr;          // the pop-up list box; it holds the items and the selection
  HFONT font = nullptr;         // none: the system font
  int field_height = 24;
  int drop_height = 0;          // room for the open list below the field
  bool dropped = false;
  int selection_at_open = -1;   // the selection the open list returns to when cancelled
  bool armed = false;           // the button went down in the open list, or entered it held
  bool scrolling = false;       // the open list's scroll bar is being tracked
  bool sizing_self = false;     // our own resize to the field's height
};

// Slot 0 of both windows holds their records; slot 1 of the list holds its combo box.
constexpr int kComboSlot = static_cast<int>(sizeof(LONG_PTR));

ComboBox* state_of(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w || w->extra.size() < sizeof(LONG_PTR)) return nullptr;
  return reinterpret_cast<ComboBox*>(GetWindowLongPtrA(hwnd, 0));
}

ComboBox* combo_of_list(HWND list) {
  Window* w = find(list);
  if (!w || w->extra.size() < 2 * sizeof(LONG_PTR)) return nullptr;
  return state_of(reinterpret_cast<HWND>(GetWindowLongPtrA(list, kComboSlot)));
}

// A parent answering a notification may destroy the combo box; callers that go on ask.
bool gone(HWND hwnd) { return find(hwnd) == nullptr; }

LRESULT create_state(HWND hwnd, LPARAM lp) {
  Window* w = find(hwnd);
  if (!w || w->extra.size() < sizeof(LONG_PTR)) return FALSE;
  auto c = std::make_unique<ComboBox>();
  c->hwnd = hwnd;
  SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(c.release()));
  return DefWindowProcA(hwnd, WM_NCCREATE, 0, lp);
}

void free_state(HWND hwnd) {
  std::unique_ptr<ComboBox> c(state_of(hwnd));
  SetWindowLongPtrA(hwnd, 0, 0);
}

LRESULT to_list(const ComboBox& c, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
  return c.list ? SendMessageA(c.list, msg, wp, lp) : CB_ERR;
}

int current(const ComboBox& c) { return static_cast<int>(to_list(c, LB_GETCURSEL)); }
int item_count(const ComboBox& c) { return std::max(0, static_cast<int>(to_list(c, LB_GETCOUNT))); }

// The item the field shows: while the list is open, the one chosen before it opened.
int shown_item(const ComboBox& c) { return c.dropped ? c.selection_at_open : current(c); }

std::string item_text(const ComboBox& c, int index) {
  auto length = static_cast<int>(to_list(c, LB_GETTEXTLEN, static_cast<WPARAM>(index)));
  if (length < 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  to_list(c, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

void refresh_field(const ComboBox& c) { InvalidateRect(c.hwnd, nullptr, TRUE); }

// ---------------------------------------------------------------- notifications

void notify(const ComboBox& c, WORD code) {
  if (HWND parent = GetParent(c.hwnd))
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c.hwnd), code), reinterpret_cast<LPARAM>(c.hwnd));
}

// ---------------------------------------------------------------- the drop-down list

// Below the field, as wide as the combo box, as many rows as the items need and the room
// allows; above the field when the screen ends below it.
void place_list(const ComboBox& c) {
  RECT r{};
  GetWindowRect(c.hwnd, &r);
  int row = std::max(1, static_cast<int>(to_list(c, LB_GETITEMHEIGHT)));
  int room = std::max(1, (c.drop_height - 2) / row);
  int rows = std::clamp(item_count(c), 1, room);
  int height = rows * row + 2;
  int y = r.bottom;
  if (y + height > GetSystemMetrics(SM_CYSCREEN) && r.top - height >= 0) y = r.top - height;
  SetWindowPos(c.list, nullptr, r.left, y, r.right - r.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The open list holds the capture and the combo box keeps the focus; there is no loop of
// its own, as on the platform, so the thread's loop goes on translating its accelerators
// while the list is open, and a dialog's loop its dialog keys.
void open_list(ComboBox& c) {
  if (c.dropped || !c.list || !IsWindowEnabled(c.hwnd)) return;
  HWND hwnd = c.hwnd;
  notify(c, CBN_DROPDOWN);
  if (gone(hwnd) || c.dropped) return;
  c.selection_at_open = current(c);
  place_list(c);
  SetWindowPos(c.list, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (c.selection_at_open >= 0)
    to_list(c, LB_SETCURSEL, static_cast<WPARAM>(c.selection_at_open));  // into view
  else
    to_list(c, LB_SETTOPINDEX, 0);
  c.dropped = true;
  c.armed = false;
  SetCapture(c.list);
  refresh_field(c);
}

// Closing keeps the highlighted item (commit) or returns to the selection from before the
// list opened (cancel), then tells the parent: CBN_SELENDOK or CBN_SELENDCANCEL, then
// CBN_CLOSEUP, then CBN_SELCHANGE when a commit changed the selection.
void close_list(ComboBox& c, bool commit) {
  if (!c.dropped) return;
  HWND hwnd = c.hwnd;
  c.dropped = false;
  c.armed = false;
  if (!commit) to_list(c, LB_SETCURSEL, static_cast<WPARAM>(c.selection_at_open));
  bool changed = commit && current(c) != c.selection_at_open;
  if (GetCapture() == c.list) ReleaseCapture();
  ShowWindow(c.list, SW_HIDE);
  refresh_field(c);
  notify(c, commit ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (gone(hwnd)) return;
  notify(c, CBN_CLOSEUP);
  if (!gone(hwnd) && changed) notify(c, CBN_SELCHANGE);
}

LRESULT show_drop_down(ComboBox& c, bool show) {
  if (show)
    open_list(c);
  else
    close_list(c, true);
  return TRUE;
}

// ---------------------------------------------------------------- selection

LRESULT set_cur_sel(ComboBox& c, WPARAM wp) {
  int index = static_cast<int>(wp);
  bool valid = index >= 0 && index < item_count(c);
  // Outside the list (-1 included) the platform clears the selection and answers CB_ERR.
  to_list(c, LB_SETCURSEL, valid ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1));
  if (c.dropped) c.selection_at_open = valid ? index : -1;
  refresh_field(c);
  return valid ? index : CB_ERR;
}

LRESULT select_string(ComboBox& c, WPARAM wp, LPARAM lp) {
  auto index = static_cast<int>(to_list(c, LB_FINDSTRING, wp, lp));
  if (index < 0) return CB_ERR;
  return set_cur_sel(c, static_cast<WPARAM>(index));
}

// Content changes: the list adjusts the selection, the field shows what is left of it.
LRESULT changed_items(const ComboBox& c, LRESULT result) {
  refresh_field(c);
  return result;
}

LRESULT get_text(const ComboBox& c, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  int index = shown_item(c);
  std::string text = index >= 0 ? item_text(c, index) : std::string();
  size_t n = std::min(static_cast<size_t>(size) - 1, text.size());
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  return static_cast<LRESULT>(n);
}

LRESULT get_text_length(const ComboBox& c) {
  int index = shown_item(c);
  return index >= 0 ? std::max<LRESULT>(0, to_list(c, LB_GETTEXTLEN, static_cast<WPARAM>(index))) : 0;
}

LRESULT get_dropped_rect(const ComboBox& c, LPARAM lp) {
  auto* r = reinterpret_cast<RECT*>(lp);
  if (!r) return CB_ERR;
  GetWindowRect(c.hwnd, r);
  r->bottom += c.drop_height;
  return TRUE;
}

// ---------------------------------------------------------------- painting

// A raised button with a small arrow pointing down; pressed flat while the list is open,
// as a push button is.
void draw_button(HDC dc, const RECT& b, bool pressed, bool enabled) {
  fill_colour(dc, b, COLOR_BTNFACE);
  if (pressed)
    FrameRect(dc, &b, GetSysColorBrush(COLOR_BTNSHADOW));
  else
    raised_edge(dc, b);
  int shift = pressed ? 1 : 0;
  int cx = (b.left + b.right) / 2 + shift, cy = (b.top + b.bottom) / 2 - 1 + shift;
  for (int i = 0; i < 4; ++i)
    fill_colour(dc, RECT{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

// The field: window colour, or the highlight behind the text while the combo box has the
// focus.
void draw_field(const ComboBox& c, HDC dc, const RECT& field) {
  bool enabled = IsWindowEnabled(c.hwnd);
  bool focused = GetFocus() == c.hwnd;
  int index = shown_item(c);
  fill_colour(dc, field, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
  RECT inner = field;
  InflateRect(&inner, -1, -1);
  int text_colour = enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
  if (focused && index >= 0) {
    fill_colour(dc, inner, COLOR_HIGHLIGHT);
    text_colour = COLOR_HIGHLIGHTTEXT;
  }
  if (index >= 0) {
    std::string text = item_text(c, index);
    HGDIOBJ old = SelectObject(dc, font_or_system(c.font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(text_colour));
    RECT t = inner;
    t.left += 2;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, old);
  }
  if (focused) dotted_frame(dc, inner, text_colour);
}

void paint(const ComboBox& c) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(c.hwnd, &ps);
  RECT r{};
  GetClientRect(c.hwnd, &r);
  sunken_edge(dc, r);
  InflateRect(&r, -2, -2);
  int button = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), std::max<int>(0, r.right - r.left));
  draw_button(dc, RECT{r.right - button, r.top, r.right, r.bottom}, c.dropped, IsWindowEnabled(c.hwnd));
  draw_field(c, dc, RECT{r.left, r.top, r.right - button, r.bottom});
  EndPaint(c.hwnd, &ps);
}

// ---------------------------------------------------------------- size and font

// The window is as high as the field; what the caller gives beyond that is the room for
// the open list.
void fit_to_field(ComboBox& c) {
  RECT r{};
  GetWindowRect(c.hwnd, &r);
  c.sizing_self = true;
  SetWindowPos(c.hwnd, nullptr, 0, 0, r.right - r.left, c.field_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (ComboBox* now = state_of(c.hwnd)) now->sizing_self = false;
}

void on_size(ComboBox& c) {
  if (c.sizing_self) return;
  RECT r{};
  GetWindowRect(c.hwnd, &r);
  int height = r.bottom - r.top;
  if (height == c.field_height) return;
  if (height > c.field_height) c.drop_height = height - c.field_height;
  fit_to_field(c);
}

void set_font(ComboBox& c, HFONT font, bool redraw) {
  c.font = font;
  to_list(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  c.field_height = font_cell_height(font) + 8;
  fit_to_field(c);
  if (redraw) refresh_field(c);
}

LRESULT on_create(ComboBox& c, const CREATESTRUCTA& cs) {
  DWORD list_style = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | ((cs.style & CBS_SORT) ? LBS_SORT : 0);
  c.list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", list_style, 0, 0, cs.cx,
                           std::max(0, cs.cy), nullptr, nullptr, cs.hInstance, nullptr);
  if (!c.list) return -1;
  SetWindowLongPtrA(c.list, kComboSlot, reinterpret_cast<LONG_PTR>(c.hwnd));
  list_box_speak_for(c.list, c.hwnd);
  c.field_height = font_cell_height(nullptr) + 8;
  c.drop_height = std::max(0, cs.cy - c.field_height);
  fit_to_field(c);
  return 0;
}

void on_destroy(ComboBox& c) {
  c.dropped = false;
  if (GetCapture() == c.list) ReleaseCapture();
  HWND list = c.list;
  c.list = nullptr;
  if (list) DestroyWindow(list);  // the owner hears of every item with data meanwhile
}

// ---------------------------------------------------------------- keys and mouse

bool movement_key(UINT vk) {
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: return true;
    default: return false;
  }
}

// With the list closed the keys move the selection itself; the list box finds the new
// item (pages are the open list's rows) and the parent hears of a change.
void move_selection(ComboBox& c, UINT msg, WPARAM key) {
  HWND hwnd = c.hwnd;
  int before = current(c);
  place_list(c);
  to_list(c, msg, key);
  ComboBox* now = state_of(hwnd);
  if (!now || current(*now) == before) return;
  refresh_field(*now);
  notify(*now, CBN_SELCHANGE);
}

void on_key(ComboBox& c, UINT vk) {
  if (c.dropped) {
    if (vk == VK_RETURN || vk == VK_F4)
      close_list(c, true);
    else if (vk == VK_ESCAPE)
      close_list(c, false);
    else if (movement_key(vk))
      to_list(c, WM_KEYDOWN, vk);
    return;
  }
  if (vk == VK_F4)
    open_list(c);
  else if (movement_key(vk))
    move_selection(c, WM_KEYDOWN, vk);
}

// Alt+Down and Alt+Up open the list, or close it keeping the highlighted item.
bool on_sys_key(ComboBox& c, UINT vk) {
  if (vk != VK_DOWN && vk != VK_UP) return false;
  if (c.dropped)
    close_list(c, true);
  else
    open_list(c);
  return true;
}

void on_char(ComboBox& c, WPARAM ch) {
  if (c.dropped)
    to_list(c, WM_CHAR, ch);
  else
    move_selection(c, WM_CHAR, ch);
}

void on_button_down(ComboBox& c) {
  HWND hwnd = c.hwnd;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  ComboBox* now = state_of(hwnd);
  if (!now) return;
  if (now->dropped)
    close_list(*now, false);
  else
    open_list(*now);
}

LRESULT dialog_code(const ComboBox& c, LPARAM lp) {
  LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  const auto* m = reinterpret_cast<const MSG*>(lp);
  if (c.dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
    code |= DLGC_WANTMESSAGE;
  return code;
}

// ---------------------------------------------------------------- window procedure

LRESULT CALLBACK combo_box_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) return create_state(hwnd, lp);
  ComboBox* c = state_of(hwnd);
  if (!c) return DefWindowProcA(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_CREATE: return lp ? on_create(*c, *reinterpret_cast<CREATESTRUCTA*>(lp)) : -1;
    case WM_DESTROY: on_destroy(*c); return 0;
    case WM_NCDESTROY: free_state(hwnd); return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_SIZE: on_size(*c); return 0;
    case WM_PAINT: paint(*c); return 0;
    case WM_SETFOCUS: refresh_field(*c); return 0;
    case WM_KILLFOCUS:
      close_list(*c, false);
      if ((c = state_of(hwnd))) refresh_field(*c);
      return 0;
    case WM_ENABLE:
      if (!wp) close_list(*c, false);
      if ((c = state_of(hwnd))) refresh_field(*c);
      return 0;
    case WM_SETFONT: set_font(*c, reinterpret_cast<HFONT>(wp), lp != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(c->font);
    case WM_GETDLGCODE: return dialog_code(*c, lp);
    case WM_GETTEXT: return get_text(*c, wp, lp);
    case WM_GETTEXTLENGTH: return get_text_length(*c);
    case WM_KEYDOWN: on_key(*c, static_cast<UINT>(wp)); return 0;
    case WM_SYSKEYDOWN: return on_sys_key(*c, static_cast<UINT>(wp)) ? 0 : DefWindowProcA(hwnd, msg, wp, lp);
    case WM_CHAR: on_char(*c, wp); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: on_button_down(*c); return 0;
    case WM_MOUSEWHEEL: return c->dropped ? to_list(*c, msg, wp, lp) : 0;
    case CB_ADDSTRING: return changed_items(*c, to_list(*c, LB_ADDSTRING, 0, lp));
    case CB_INSERTSTRING: return changed_items(*c, to_list(*c, LB_INSERTSTRING, wp, lp));
    case CB_DELETESTRING: return changed_items(*c, to_list(*c, LB_DELETESTRING, wp));
    case CB_RESETCONTENT: changed_items(*c, to_list(*c, LB_RESETCONTENT)); return CB_OKAY;
    case CB_GETCOUNT: return to_list(*c, LB_GETCOUNT);
    case CB_GETCURSEL: return to_list(*c, LB_GETCURSEL);
    case CB_SETCURSEL: return set_cur_sel(*c, wp);
    case CB_GETLBTEXT: return to_list(*c, LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN: return to_list(*c, LB_GETTEXTLEN, wp);
    case CB_GETITEMDATA: return to_list(*c, LB_GETITEMDATA, wp);
    case CB_SETITEMDATA: return to_list(*c, LB_SETITEMDATA, wp, lp);
    case CB_FINDSTRING: return to_list(*c, LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT: return to_list(*c, LB_FINDSTRINGEXACT, wp, lp);
    case CB_SELECTSTRING: return select_string(*c, wp, lp);
    case CB_SHOWDROPDOWN: return show_drop_down(*c, wp != 0);
    case CB_GETDROPPEDSTATE: return c->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: return get_dropped_rect(*c, lp);
    default: return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

// ---------------------------------------------------------------- the drop-down list's procedure

POINT point_of(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

// The item under a point of the open list's client area, or -1.
int item_at(const ComboBox& c, POINT p) {
  RECT client{};
  GetClientRect(c.list, &client);
  if (!PtInRect(&client, p)) return -1;
  int row = std::max(1, static_cast<int>(to_list(c, LB_GETITEMHEIGHT)));
  int index = static_cast<int>(to_list(c, LB_GETTOPINDEX)) + p.y / row;
  return index < item_count(c) ? index : -1;
}

void highlight(const ComboBox& c, int index) {
  if (index >= 0 && index != current(c)) to_list(c, LB_SETCURSEL, static_cast<WPARAM>(index));
}

void track_list_scroll_bar(ComboBox& c, POINT screen) {
  HWND hwnd = c.hwnd, list = c.list;
  c.scrolling = true;
  SendMessageA(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(screen.x, screen.y));
  ComboBox* now = state_of(hwnd);
  if (!now) return;
  now->scrolling = false;
  if (now->dropped) SetCapture(list);
}

// While the list is open it has the mouse: a press inside highlights, on its scroll bar
// scrolls, anywhere else (the field and the button included) closes it unchanged.
void list_button_down(ComboBox& c, POINT p) {
  if (!c.dropped) return;
  RECT client{};
  GetClientRect(c.list, &client);
  if (PtInRect(&client, p)) {
    c.armed = true;
    highlight(c, item_at(c, p));
    return;
  }
  POINT screen = p;
  ClientToScreen(c.list, &screen);
  RECT frame{};
  GetWindowRect(c.list, &frame);
  if (!PtInRect(&frame, screen)) {
    close_list(c, false);
    return;
  }
  if (SendMessageA(c.list, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTVSCROLL)
    track_list_scroll_bar(c, screen);
}

void list_mouse_move(ComboBox& c, WPARAM keys, POINT p) {
  if (!c.dropped) return;
  int index = item_at(c, p);
  if (index < 0) return;
  if (keys & MK_LBUTTON) c.armed = true;
  highlight(c, index);
}

// A release over an item after a press in the list (or a drag into it) chooses the item.
void list_button_up(ComboBox& c, POINT p) {
  if (!c.dropped || !c.armed) return;
  c.armed = false;
  int index = item_at(c, p);
  if (index < 0) return;
  highlight(c, index);
  close_list(c, true);
}

LRESULT CALLBACK drop_list_proc(HWND list, UINT msg, WPARAM wp, LPARAM lp) {
  ComboBox* c = combo_of_list(list);
  switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
      if (c) list_mouse_move(*c, wp, point_of(lp));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (c) list_button_down(*c, point_of(lp));
      return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (c && item_at(*c, point_of(lp)) < 0) close_list(*c, false);
      return 0;
    case WM_LBUTTONUP:
      if (c) list_button_up(*c, point_of(lp));
      return 0;
    case WM_CAPTURECHANGED:
      if (c && c->dropped && !c->scrolling) close_list(*c, false);
      return 0;
    default: return list_box_proc(list, msg, wp, lp);
  }
}

// ---------------------------------------------------------------- classes

const bool registered =
    (add_system_class({"Combobox", CS_DBLCLKS, combo_box_proc, static_cast<int>(sizeof(LONG_PTR)), IDC_ARROW,
                       COLOR_WINDOW + 1}),
     add_system_class({"ComboLBox", 0, drop_list_proc, static_cast<int>(2 * sizeof(LONG_PTR)), IDC_ARROW,
                       COLOR_WINDOW + 1}),
     true);

}  // namespace
}  // namespace platform::user
