// The "ListBox" control: one selection, items sorted or in insertion order, strings or
// owner-drawn rows of one height, keyboard and mouse selection, its window's scroll bar.
//
// Sections: state | owner messages | view | items | searching | selection | painting |
// input | creation and size | window procedure | the combo box's share | class
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/text_fold.h"
#include "user/control_drawing.h"
#include "user/listbox.h"
#include "user/system_class.h"
#include "user/window.h"

namespace platform::user {
namespace {

// ---------------------------------------------------------------- state

struct ListBox {
  HWND hwnd = nullptr;
  DWORD style = 0;
  bool strings = true;             // owner-drawn lists without LBS_HASSTRINGS keep only data
  std::vector<ULONG_PTR> data;     // one per item
  std::vector<std::string> texts;  // one per item when `strings`
  int selected = -1;
  int caret = 0;                   // the item that shows the focus
  int top = 0;                     // the first visible item
  int item_height = 16;
  HFONT font = nullptr;            // none: the system font
  bool tracking = false;           // the left button went down on the list
  int wheel_rest = 0;              // wheel movement not yet worth a row
  HWND speaks_for = nullptr;       // the combo box whose drop-down list this is

  int count() const { return static_cast<int>(data.size()); }
  bool valid(int i) const { return i >= 0 && i < count(); }
  bool owner_drawn() const { return (style & LBS_OWNERDRAWFIXED) != 0; }
  bool sorted() const { return (style & LBS_SORT) != 0; }
};

ListBox* state_of(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w || w->extra.size() < sizeof(LONG_PTR)) return nullptr;
  return reinterpret_cast<ListBox*>(GetWindowLongPtrA(hwnd, 0));
}

// The owner may destroy the list box while it answers one of our messages; every caller
// that goes on afterwards asks first.
bool gone(HWND hwnd) { return find(hwnd) == nullptr; }

LRESULT create_state(HWND hwnd, LPARAM lp) {
  Window* w = find(hwnd);
  auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
  if (!w || !cs || w->extra.size() < sizeof(LONG_PTR)) return FALSE;
  auto lb = std::make_unique<ListBox>();
  lb->hwnd = hwnd;
  lb->style = static_cast<DWORD>(cs->style);
  lb->strings = !lb->owner_drawn() || (lb->style & LBS_HASSTRINGS);
  SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(lb.release()));
  return DefWindowProcA(hwnd, WM_NCCREATE, 0, lp);
}

void free_state(HWND hwnd) {
  std::unique_ptr<ListBox> lb(state_of(hwnd));
  SetWindowLongPtrA(hwnd, 0, 0);
}

// ---------------------------------------------------------------- owner messages

HWND control_of(const ListBox& lb) { return lb.speaks_for ? lb.speaks_for : lb.hwnd; }
UINT control_type(const ListBox& lb) { return lb.speaks_for ? ODT_COMBOBOX : ODT_LISTBOX; }
UINT control_id(const ListBox& lb) { return static_cast<UINT>(GetDlgCtrlID(control_of(lb))); }

// `id`: the control's identifier, which the record carries too.
LRESULT to_owner(const ListBox& lb, UINT msg, UINT id, void* record) {
  HWND parent = GetParent(control_of(lb));
  if (!parent) return 0;
  return SendMessageA(parent, msg, id, reinterpret_cast<LPARAM>(record));
}

// The owner's order of a new item against item `index`: below 0 when the new one goes
// first. None when the list box did not survive the question.
std::optional<int> owner_compare(const ListBox& lb, ULONG_PTR item, int index) {
  HWND hwnd = lb.hwnd;
  COMPAREITEMSTRUCT c{control_type(lb), control_id(lb), control_of(lb), static_cast<UINT>(-1), item,
                      static_cast<UINT>(index), lb.data[static_cast<size_t>(index)], 0};
  auto result = static_cast<int>(to_owner(lb, WM_COMPAREITEM, c.CtlID, &c));
  if (gone(hwnd)) return std::nullopt;
  return result;
}

void delete_notice(const ListBox& lb, int index, ULONG_PTR data) {
  if (!data) return;
  DELETEITEMSTRUCT d{control_type(lb), control_id(lb), static_cast<UINT>(index), control_of(lb), data};
  to_owner(lb, WM_DELETEITEM, d.CtlID, &d);
}

void notify(const ListBox& lb, WORD code) {
  if (!(lb.style & LBS_NOTIFY)) return;
  if (HWND parent = GetParent(lb.hwnd))
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(control_id(lb), code), reinterpret_cast<LPARAM>(lb.hwnd));
}

// ---------------------------------------------------------------- view (declared early: items use it)

int client_height(const ListBox& lb) {
  RECT r{};
  GetClientRect(lb.hwnd, &r);
  return r.bottom;
}

int client_width(const ListBox& lb) {
  RECT r{};
  GetClientRect(lb.hwnd, &r);
  return r.right;
}

// Rows that show whole: a page for the keys and the scroll bar.
int page_rows(const ListBox& lb) { return std::max(1, client_height(lb) / lb.item_height); }
int last_top(const ListBox& lb) { return std::max(0, lb.count() - page_rows(lb)); }

RECT item_rect(const ListBox& lb, int index) {
  int y = (index - lb.top) * lb.item_height;
  return RECT{0, y, client_width(lb), y + lb.item_height};
}

void invalidate_item(const ListBox& lb, int index) {
  if (!lb.valid(index)) return;
  RECT r = item_rect(lb, index);
  if (r.bottom > 0 && r.top < client_height(lb)) InvalidateRect(lb.hwnd, &r, TRUE);
}

// The window's scroll bar spans the first rows a page can start at (0 to `last`); it
// hides when every row fits.
void update_scroll_bar(const ListBox& lb, int last) {
  if (!(lb.style & WS_VSCROLL)) return;
  HWND hwnd = lb.hwnd;
  SetScrollRange(hwnd, SB_VERT, 0, last, TRUE);
  if (!gone(hwnd)) SetScrollPos(hwnd, SB_VERT, lb.top, TRUE);
}

void set_top(ListBox& lb, int top) {
  top = std::clamp(top, 0, last_top(lb));
  if (top != lb.top) {
    lb.top = top;
    InvalidateRect(lb.hwnd, nullptr, TRUE);
  }
  if (lb.style & WS_VSCROLL) SetScrollPos(lb.hwnd, SB_VERT, lb.top, TRUE);
}

void ensure_visible(ListBox& lb, int index) {
  if (!lb.valid(index)) return;
  if (index < lb.top)
    set_top(lb, index);
  else if (index >= lb.top + page_rows(lb))
    set_top(lb, index - page_rows(lb) + 1);
}

// After the items changed: the top stays inside the range, the bar follows, all repaints.
void items_changed(ListBox& lb) {
  int last = last_top(lb);
  lb.top = std::clamp(lb.top, 0, last);
  lb.caret = std::clamp(lb.caret, 0, std::max(0, lb.count() - 1));
  InvalidateRect(lb.hwnd, nullptr, TRUE);
  update_scroll_bar(lb, last);
}

// ---------------------------------------------------------------- items

std::string text_of(LPARAM lp) { return lp ? std::string(reinterpret_cast<LPCSTR>(lp)) : std::string(); }

// The order of a new item against item `index`; none when the list box did not survive
// the owner's answer.
std::optional<int> order_against(const ListBox& lb, const std::string& text, ULONG_PTR item, int index) {
  if (lb.strings) return lstrcmpiA(text.c_str(), lb.texts[static_cast<size_t>(index)].c_str());
  return owner_compare(lb, item, index);
}

// Where a new item goes in a sorted list: after every item that does not compare greater
// (equal items keep their order of insertion), by binary search, so an insertion asks
// O(log n) comparisons. Items that come in order (a folder listed by name) are asked
// about once: one that does not go before the last item goes after it.
std::optional<int> sorted_position(const ListBox& lb, const std::string& text, ULONG_PTR item) {
  int lo = 0, hi = lb.count();
  if (hi > 0) {
    std::optional<int> order = order_against(lb, text, item, hi - 1);
    if (!order) return std::nullopt;
    if (*order >= 0) return lb.count();
    hi = std::min(hi - 1, lb.count());  // an owner that removed items meanwhile
  }
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    std::optional<int> order = order_against(lb, text, item, mid);
    if (!order) return std::nullopt;
    hi = std::min(hi, lb.count());
    if (*order < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return std::min(lo, lb.count());
}

LRESULT insert_item(ListBox& lb, int index, std::string&& text, ULONG_PTR item) {
  try {
    lb.data.insert(lb.data.begin() + index, item);
    if (lb.strings) {
      try {
        lb.texts.insert(lb.texts.begin() + index, std::move(text));
      } catch (const std::bad_alloc&) {
        lb.data.erase(lb.data.begin() + index);
        throw;
      }
    }
  } catch (const std::bad_alloc&) {
    return LB_ERRSPACE;
  }
  if (lb.selected >= index) ++lb.selected;
  if (lb.caret >= index && lb.count() > 1) ++lb.caret;
  items_changed(lb);
  return index;
}

// LB_ADDSTRING: a list without strings takes lParam as the item's data.
LRESULT add_string(ListBox& lb, LPARAM lp) {
  try {
    std::string text = lb.strings ? text_of(lp) : std::string();
    ULONG_PTR item = lb.strings ? 0 : static_cast<ULONG_PTR>(lp);
    int index = lb.count();
    if (lb.sorted()) {
      HWND hwnd = lb.hwnd;
      std::optional<int> at = sorted_position(lb, text, item);
      if (!at || gone(hwnd)) return LB_ERR;
      index = *at;
    }
    return insert_item(lb, index, std::move(text), item);
  } catch (const std::bad_alloc&) {
    return LB_ERRSPACE;
  }
}

// LB_INSERTSTRING: at the index given (-1: at the end), sorted or not.
LRESULT insert_string(ListBox& lb, WPARAM wp, LPARAM lp) {
  int index = static_cast<int>(wp);
  if (index == -1) index = lb.count();
  if (index < 0 || index > lb.count()) return LB_ERR;
  try {
    return insert_item(lb, index, lb.strings ? text_of(lp) : std::string(), lb.strings ? 0 : static_cast<ULONG_PTR>(lp));
  } catch (const std::bad_alloc&) {
    return LB_ERRSPACE;
  }
}

void erase_item(ListBox& lb, int index) {
  lb.data.erase(lb.data.begin() + index);
  if (lb.strings) lb.texts.erase(lb.texts.begin() + index);
  if (lb.selected == index)
    lb.selected = -1;
  else if (lb.selected > index)
    --lb.selected;
  if (lb.caret > index) --lb.caret;
}

// LB_DELETESTRING: the owner hears of the item first; the result is the count left.
LRESULT delete_string(ListBox& lb, WPARAM wp) {
  int index = static_cast<int>(wp);
  if (!lb.valid(index)) return LB_ERR;
  HWND hwnd = lb.hwnd;
  delete_notice(lb, index, lb.data[static_cast<size_t>(index)]);
  if (gone(hwnd) || !lb.valid(index)) return LB_ERR;
  erase_item(lb, index);
  items_changed(lb);
  return lb.count();
}

// Tells the owner of every item with data, then forgets them all. False when the list box
// did not survive the telling.
bool delete_all(ListBox& lb) {
  HWND hwnd = lb.hwnd;
  std::vector<ULONG_PTR> items = lb.data;
  for (size_t i = 0; i < items.size(); ++i) {
    delete_notice(lb, static_cast<int>(i), items[i]);
    if (gone(hwnd)) return false;
  }
  lb.data.clear();
  lb.texts.clear();
  lb.selected = -1;
  lb.caret = 0;
  lb.top = 0;
  return true;
}

LRESULT reset_content(ListBox& lb) {
  if (delete_all(lb)) items_changed(lb);
  return LB_OKAY;
}

LRESULT get_text(const ListBox& lb, WPARAM wp, LPARAM lp) {
  int index = static_cast<int>(wp);
  if (!lb.valid(index) || !lp) return LB_ERR;
  if (!lb.strings) {
    std::memcpy(reinterpret_cast<void*>(lp), &lb.data[static_cast<size_t>(index)], sizeof(ULONG_PTR));
    return sizeof(ULONG_PTR);
  }
  const std::string& t = lb.texts[static_cast<size_t>(index)];
  std::memcpy(reinterpret_cast<char*>(lp), t.c_str(), t.size() + 1);
  return static_cast<LRESULT>(t.size());
}

LRESULT get_text_length(const ListBox& lb, WPARAM wp) {
  int index = static_cast<int>(wp);
  if (!lb.valid(index)) return LB_ERR;
  return lb.strings ? static_cast<LRESULT>(lb.texts[static_cast<size_t>(index)].size()) : sizeof(ULONG_PTR);
}

LRESULT get_item_data(const ListBox& lb, WPARAM wp) {
  int index = static_cast<int>(wp);
  return lb.valid(index) ? static_cast<LRESULT>(lb.data[static_cast<size_t>(index)]) : LB_ERR;
}

LRESULT set_item_data(ListBox& lb, WPARAM wp, LPARAM lp) {
  int index = static_cast<int>(wp);
  if (!lb.valid(index)) return LB_ERR;
  lb.data[static_cast<size_t>(index)] = static_cast<ULONG_PTR>(lp);
  invalidate_item(lb, index);
  return TRUE;
}

// ---------------------------------------------------------------- searching

bool starts_with_folded(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && kernel::equal_folded(text.substr(0, prefix.size()), prefix);
}

// Whether item `index` answers a search. Strings: a prefix (or the whole text) without
// regard to case, and an empty text matches nothing. Lists without strings: a sorted
// one asks its owner, an unsorted one compares the data itself.
std::optional<bool> matches(const ListBox& lb, int index, LPARAM lp, bool exact) {
  if (lb.strings) {
    if (!lp || !*reinterpret_cast<LPCSTR>(lp)) return false;
    std::string_view wanted(reinterpret_cast<LPCSTR>(lp));
    const std::string& t = lb.texts[static_cast<size_t>(index)];
    return exact ? kernel::equal_folded(t, wanted) : starts_with_folded(t, wanted);
  }
  if (!lb.sorted()) return lb.data[static_cast<size_t>(index)] == static_cast<ULONG_PTR>(lp);
  std::optional<int> order = owner_compare(lb, static_cast<ULONG_PTR>(lp), index);
  if (!order) return std::nullopt;
  return *order == 0;
}

// The search starts with the item after `start`, runs to the end and wraps around to the
// start, which is tried last; a start of -1 (or none inside the list) searches the whole
// list from its first item.
LRESULT find_item(const ListBox& lb, WPARAM wp, LPARAM lp, bool exact) {
  int n = lb.count();
  int start = static_cast<int>(wp);
  int first = (start < 0 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n && k < lb.count(); ++k) {
    int index = (first + k) % n;
    if (index >= lb.count()) continue;
    std::optional<bool> hit = matches(lb, index, lp, exact);
    if (!hit) return LB_ERR;
    if (*hit) return index;
  }
  return LB_ERR;
}

// ---------------------------------------------------------------- selection

// Selects `index` (or nothing, -1) and scrolls it into view; no notification.
void select(ListBox& lb, int index) {
  if (index != lb.selected) {
    invalidate_item(lb, lb.selected);
    invalidate_item(lb, lb.caret);
    lb.selected = index;
    if (index >= 0) lb.caret = index;
    invalidate_item(lb, index);
  }
  ensure_visible(lb, index);
}

LRESULT set_cur_sel(ListBox& lb, WPARAM wp) {
  int index = static_cast<int>(wp);
  if (index == -1) {
    select(lb, -1);
    return LB_ERR;  // the platform's answer for -1, though nothing failed
  }
  if (!lb.valid(index)) return LB_ERR;
  select(lb, index);
  return index;
}

LRESULT select_string(ListBox& lb, WPARAM wp, LPARAM lp) {
  HWND hwnd = lb.hwnd;
  LRESULT index = find_item(lb, wp, lp, false);
  if (index == LB_ERR || gone(hwnd)) return LB_ERR;
  select(lb, static_cast<int>(index));
  return index;
}

// The user chose `index`: select it, and tell the parent when that changed the selection.
void user_select(ListBox& lb, int index) {
  if (!lb.valid(index)) return;
  bool changed = index != lb.selected;
  select(lb, index);
  if (changed) notify(lb, LBN_SELCHANGE);
}

LRESULT set_top_index(ListBox& lb, WPARAM wp) {
  int index = static_cast<int>(wp);
  if (!lb.valid(index)) return LB_ERR;
  set_top(lb, index);
  return LB_OKAY;
}

LRESULT get_item_rect(const ListBox& lb, WPARAM wp, LPARAM lp) {
  int index = static_cast<int>(wp);
  if (!lb.valid(index) || !lp) return LB_ERR;
  *reinterpret_cast<RECT*>(lp) = item_rect(lb, index);
  return 1;
}

LRESULT set_caret_index(ListBox& lb, WPARAM wp) {
  int index = static_cast<int>(wp);
  if (!lb.valid(index)) return LB_ERR;
  invalidate_item(lb, lb.caret);
  lb.caret = index;
  invalidate_item(lb, index);
  ensure_visible(lb, index);
  return LB_OKAY;
}

// Rows of one height: the index of LB_SETITEMHEIGHT does not matter, heights above 255 are
// refused as the platform refuses them.
LRESULT set_item_height(ListBox& lb, LPARAM lp) {
  int height = LOWORD(lp);
  if (height <= 0 || height > 255) return LB_ERR;
  lb.item_height = height;
  items_changed(lb);
  return LB_OKAY;
}

// ---------------------------------------------------------------- painting

UINT item_state(const ListBox& lb, int index) {
  UINT state = 0;
  if (index == lb.selected) state |= ODS_SELECTED;
  if (index == lb.caret && GetFocus() == lb.hwnd) state |= ODS_FOCUS;
  if (!IsWindowEnabled(lb.hwnd)) state |= ODS_DISABLED;
  return state;
}

void draw_owner_item(const ListBox& lb, HDC dc, int index, const RECT& row) {
  DRAWITEMSTRUCT d{control_type(lb), control_id(lb), static_cast<UINT>(index), ODA_DRAWENTIRE,
                   item_state(lb, index), control_of(lb), dc, row, lb.data[static_cast<size_t>(index)]};
  to_owner(lb, WM_DRAWITEM, d.CtlID, &d);
}

void draw_string_item(const ListBox& lb, HDC dc, int index, const RECT& row) {
  UINT state = item_state(lb, index);
  bool selected = state & ODS_SELECTED;
  FillRect(dc, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  int text_colour = (state & ODS_DISABLED) ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
  SetTextColor(dc, GetSysColor(text_colour));
  SetBkMode(dc, TRANSPARENT);
  const std::string& t = lb.texts[static_cast<size_t>(index)];
  RECT text = row;
  text.left += 2;
  DrawTextA(dc, t.c_str(), static_cast<int>(t.size()), &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (state & ODS_FOCUS) dotted_frame(dc, row, text_colour);
}

bool overlaps(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Each visible row that the update touches, then the window colour below the last item.
void paint(ListBox& lb) {
  HWND hwnd = lb.hwnd;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HGDIOBJ old_font = SelectObject(dc, font_or_system(lb.font));
  int height = client_height(lb), width = client_width(lb);
  int y = 0;
  for (int i = lb.top; i < lb.count() && y < height; ++i, y += lb.item_height) {
    RECT row{0, y, width, y + lb.item_height};
    if (!overlaps(row, ps.rcPaint)) continue;
    if (lb.strings && !lb.owner_drawn())
      draw_string_item(lb, dc, i, row);
    else
      draw_owner_item(lb, dc, i, row);
    if (gone(hwnd)) {
      EndPaint(hwnd, &ps);
      return;
    }
  }
  RECT below{0, y, width, height};
  if (below.top < below.bottom) FillRect(dc, &below, GetSysColorBrush(COLOR_WINDOW));
  SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
}

void set_font(ListBox& lb, HFONT font, bool redraw) {
  lb.font = font;
  // Owner-drawn rows keep the height their owner chose; string rows follow the font.
  if (!lb.owner_drawn()) {
    lb.item_height = std::clamp(font_cell_height(font), 1, 255);
    items_changed(lb);
  }
  if (redraw) InvalidateRect(lb.hwnd, nullptr, TRUE);
}

// ---------------------------------------------------------------- input

// The item a movement key leads to from the selection, or none (-2) for other keys.
// With nothing selected every key but End starts at the first item.
int key_target(const ListBox& lb, UINT vk) {
  int last = lb.count() - 1, at = lb.selected, page = page_rows(lb);
  bool none = at < 0;
  switch (vk) {
    case VK_UP:
    case VK_LEFT: return none ? 0 : std::max(at - 1, 0);
    case VK_DOWN:
    case VK_RIGHT: return none ? 0 : std::min(at + 1, last);
    case VK_PRIOR: return none ? 0 : std::max(at - page, 0);
    case VK_NEXT: return none ? 0 : std::min(at + page, last);
    case VK_HOME: return 0;
    case VK_END: return last;
    default: return -2;
  }
}

void on_key(ListBox& lb, UINT vk) {
  if (lb.count() == 0) return;
  int target = key_target(lb, vk);
  if (target >= 0) user_select(lb, target);
}

// A typed character selects the next item that begins with it, wrapping around.
void on_char(ListBox& lb, BYTE ch) {
  if (!lb.strings || lb.count() == 0 || ch < ' ') return;
  char prefix[2] = {static_cast<char>(ch), 0};
  LRESULT index = find_item(lb, static_cast<WPARAM>(lb.selected), reinterpret_cast<LPARAM>(prefix), false);
  if (index != LB_ERR) user_select(lb, static_cast<int>(index));
}

// The item under a client y while the button is held: above or below the window the
// pointer reaches one row beyond the visible ones, so dragging out scrolls.
int drag_target(const ListBox& lb, int y) {
  int row = y < 0 ? -1 : y >= client_height(lb) ? page_rows(lb) : y / lb.item_height;
  return std::clamp(lb.top + row, 0, lb.count() - 1);
}

void on_button_down(ListBox& lb, int y, bool double_click) {
  HWND hwnd = lb.hwnd;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (gone(hwnd)) return;
  lb.tracking = true;
  SetCapture(hwnd);
  int index = y >= 0 ? lb.top + y / lb.item_height : -1;
  if (lb.valid(index)) user_select(lb, index);
  if (double_click && !gone(hwnd)) notify(lb, LBN_DBLCLK);
}

void on_drag(ListBox& lb, int y) {
  if (!lb.tracking || lb.count() == 0) return;
  int index = drag_target(lb, y);
  if (y >= 0 && y < client_height(lb) && y / lb.item_height + lb.top >= lb.count()) return;
  user_select(lb, index);
}

void end_tracking(ListBox& lb) {
  if (!lb.tracking) return;
  lb.tracking = false;
  if (GetCapture() == lb.hwnd) ReleaseCapture();
}

// One notch (WHEEL_DELTA) scrolls three rows, never more than a page.
void on_wheel(ListBox& lb, int delta) {
  lb.wheel_rest += delta;
  int notches = lb.wheel_rest / WHEEL_DELTA;
  if (!notches) return;
  lb.wheel_rest -= notches * WHEEL_DELTA;
  int rows = std::min(3, page_rows(lb)) * notches;
  set_top(lb, lb.top - rows);
}

// The message carries the thumb's position in 16 bits; while the bar tracks, its 32-bit
// tracking position has the rest, so a list of more than 65,535 rows can be dragged to
// its end. A request the bar did not send (other low bits) is taken as it stands.
int thumb_position(const ListBox& lb, WORD pos) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  if (GetScrollInfo(lb.hwnd, SB_VERT, &info) && LOWORD(info.nTrackPos) == pos) return info.nTrackPos;
  return pos;
}

void on_vscroll(ListBox& lb, WORD code, WORD pos) {
  switch (code) {
    case SB_LINEUP: set_top(lb, lb.top - 1); break;
    case SB_LINEDOWN: set_top(lb, lb.top + 1); break;
    case SB_PAGEUP: set_top(lb, lb.top - page_rows(lb)); break;
    case SB_PAGEDOWN: set_top(lb, lb.top + page_rows(lb)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: set_top(lb, thumb_position(lb, pos)); break;
    case SB_TOP: set_top(lb, 0); break;
    case SB_BOTTOM: set_top(lb, last_top(lb)); break;
    default: break;
  }
}

// ---------------------------------------------------------------- creation and size

// Owner-drawn rows get their height from the owner once, offered the font's height.
void on_create(ListBox& lb) {
  int proposed = font_cell_height(nullptr);
  lb.item_height = proposed;
  if (lb.owner_drawn()) {
    MEASUREITEMSTRUCT m{control_type(lb), control_id(lb), 0, static_cast<UINT>(client_width(lb)),
                        static_cast<UINT>(proposed), 0};
    to_owner(lb, WM_MEASUREITEM, m.CtlID, &m);
    if (m.itemHeight > 0) lb.item_height = static_cast<int>(std::min<UINT>(m.itemHeight, 255));
  }
}

// Without LBS_NOINTEGRALHEIGHT the platform shows no partial row: the window shrinks to
// whole rows.
void on_size(ListBox& lb) {
  HWND hwnd = lb.hwnd;
  int height = client_height(lb), rest = height % lb.item_height;
  if (!(lb.style & LBS_NOINTEGRALHEIGHT) && !lb.speaks_for && rest && height > lb.item_height) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top - rest,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  items_changed(lb);
}

LRESULT on_destroy(ListBox& lb) {
  end_tracking(lb);
  delete_all(lb);
  return 0;
}

}  // namespace

// ---------------------------------------------------------------- window procedure

LRESULT CALLBACK list_box_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) return create_state(hwnd, lp);
  ListBox* lb = state_of(hwnd);
  if (!lb) return DefWindowProcA(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_CREATE: on_create(*lb); return 0;
    case WM_DESTROY: return on_destroy(*lb);
    case WM_NCDESTROY: free_state(hwnd); return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_SIZE: on_size(*lb); return 0;
    case WM_PAINT: paint(*lb); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: invalidate_item(*lb, lb->caret); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETFONT: set_font(*lb, reinterpret_cast<HFONT>(wp), lp != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(lb->font);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: on_key(*lb, static_cast<UINT>(wp)); return 0;
    case WM_CHAR: on_char(*lb, static_cast<BYTE>(wp)); return 0;
    case WM_LBUTTONDOWN: on_button_down(*lb, GET_Y_LPARAM(lp), false); return 0;
    case WM_LBUTTONDBLCLK: on_button_down(*lb, GET_Y_LPARAM(lp), true); return 0;
    case WM_MOUSEMOVE: on_drag(*lb, GET_Y_LPARAM(lp)); return 0;
    case WM_LBUTTONUP: end_tracking(*lb); return 0;
    case WM_CAPTURECHANGED: lb->tracking = false; return 0;
    case WM_MOUSEWHEEL: on_wheel(*lb, GET_WHEEL_DELTA_WPARAM(wp)); return 0;
    case WM_VSCROLL: on_vscroll(*lb, LOWORD(wp), HIWORD(wp)); return 0;
    case LB_ADDSTRING: return add_string(*lb, lp);
    case LB_INSERTSTRING: return insert_string(*lb, wp, lp);
    case LB_DELETESTRING: return delete_string(*lb, wp);
    case LB_RESETCONTENT: return reset_content(*lb);
    case LB_GETCOUNT: return lb->count();
    case LB_GETCURSEL: return lb->selected >= 0 ? lb->selected : LB_ERR;
    case LB_SETCURSEL: return set_cur_sel(*lb, wp);
    case LB_GETSEL: return lb->valid(static_cast<int>(wp)) ? static_cast<int>(wp) == lb->selected : LB_ERR;
    case LB_GETTEXT: return get_text(*lb, wp, lp);
    case LB_GETTEXTLEN: return get_text_length(*lb, wp);
    case LB_GETITEMDATA: return get_item_data(*lb, wp);
    case LB_SETITEMDATA: return set_item_data(*lb, wp, lp);
    case LB_FINDSTRING: return find_item(*lb, wp, lp, false);
    case LB_FINDSTRINGEXACT: return find_item(*lb, wp, lp, true);
    case LB_SELECTSTRING: return select_string(*lb, wp, lp);
    case LB_GETTOPINDEX: return lb->top;
    case LB_SETTOPINDEX: return set_top_index(*lb, wp);
    case LB_GETITEMRECT: return get_item_rect(*lb, wp, lp);
    case LB_SETITEMHEIGHT: return set_item_height(*lb, lp);
    case LB_GETITEMHEIGHT: return lb->item_height;
    case LB_GETCARETINDEX: return lb->caret;
    case LB_SETCARETINDEX: return set_caret_index(*lb, wp);
    default: return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

// ---------------------------------------------------------------- the combo box's share

void list_box_speak_for(HWND list, HWND control) {
  if (ListBox* lb = state_of(list)) lb->speaks_for = control;
}

int font_cell_height(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font_or_system(font));
  TEXTMETRICA tm{};
  int height = GetTextMetricsA(dc, &tm) ? static_cast<int>(tm.tmHeight) : 16;
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return std::max(1, height);
}


// ---------------------------------------------------------------- class

namespace {

const bool registered =
    (add_system_class({"ListBox", CS_DBLCLKS, list_box_proc, static_cast<int>(sizeof(LONG_PTR)), IDC_ARROW,
                       COLOR_WINDOW + 1}),
     true);

}  // namespace
}  // namespace platform::user
