// The drop-down window of a menu: a bordered pop-up that never takes the activation and
// lists the entries of one menu - check marks, labels with their "&" letter underlined,
// shortcuts right-aligned, separators as an etched line, the hot entry highlighted.
// Its window extra bytes hold the menu it lists and the hot entry.
#include <algorithm>

#include "user/menu.h"
#include "user/system_class.h"

namespace platform::user {
namespace {

// Shows one menu at a time in a window made to be reused: create_dropdown makes it hidden, then
// show_dropdown and hide_dropdown fill, place and empty it as often as needed. The menu handle and
// hot index in the window's extra bytes are the only state kept between calls. Painting,
// hit-testing and invalidation look the menu up again and recompute its layout on each use, so
// they agree on where an entry lies even after the menu has changed.
constexpr const char* kClassName = "#32768";
constexpr int kMenuSlot = 0;
// A byte offset, not an index: the second slot begins where the first LONG_PTR ends. The class
// registration below must reserve room for both.
constexpr int kHotSlot = static_cast<int>(sizeof(LONG_PTR));

constexpr int kMargin = 2;          // around the entries, inside the border
constexpr int kEntryHeight = 17;
constexpr int kSeparatorHeight = 8;
constexpr int kTextLeft = 20;       // the check mark column lies left of the labels
constexpr int kCheckWidth = 7;
constexpr int kShortcutGap = 18;    // at least this much between label and shortcut
constexpr int kRightPadding = 10;

// There is one rectangle per menu item, separators included, so an index into entries is also an
// index into the menu's items.
struct Layout {
  std::vector<RECT> entries;  // client coordinates
  SIZE client{0, 0};
};

// The first pass finds the widest label and shortcut, the second stacks the rows. With a label of
// 60 and a shortcut of 30, inner is 18 + 60 + 48 + 10 = 136 and the client width 140. Entry,
// separator, entry run from y = 2 to 44, giving a height of 46.
Layout layout_of(const Menu& m) {
  MenuFont font;
  int labels = 0, shortcuts = 0;
  for (const MenuItem& item : m.items) {
    if (item.separator()) continue;
    labels = std::max(labels, font.width(item.label, true));
    // Shortcuts are measured without prefix handling because draw_entry draws them with
    // DT_NOPREFIX; an "&" there takes up width, unlike in a label.
    shortcuts = std::max(shortcuts, font.width(item.shortcut, false));
  }
  int inner = kTextLeft - kMargin + labels + (shortcuts ? kShortcutGap + shortcuts : 0) + kRightPadding;
  Layout l;
  int y = kMargin;
  for (const MenuItem& item : m.items) {
    int h = item.separator() ? kSeparatorHeight : kEntryHeight;
    l.entries.push_back(RECT{kMargin, y, kMargin + inner, y + h});
    y += h;
  }
  l.client = SIZE{inner + 2 * kMargin, y + kMargin};
  return l;
}

const Menu* shown_menu(HWND h) { return find_menu(dropdown_menu(h)); }

void fill(HDC dc, const RECT& r, int colour) { FillRect(dc, &r, GetSysColorBrush(colour)); }

// A tick of seven columns, three pixels thick, centred in the check mark column.
void draw_check(HDC dc, const RECT& entry, int colour) {
  // How far each column starts below y. For an entry at left 2, top 2 and bottom 19, x is 2 + 11 /
  // 2 = 7 and y is 10 - 3 = 7, so the tick fills a 7 by 7 square.
  static const int drop[kCheckWidth] = {2, 3, 4, 3, 2, 1, 0};
  int x = entry.left + (kTextLeft - entry.left - kCheckWidth) / 2;
  int y = (entry.top + entry.bottom) / 2 - 3;
  for (int i = 0; i < kCheckWidth; ++i) fill(dc, RECT{x + i, y + drop[i], x + i + 1, y + drop[i] + 3}, colour);
}

void draw_separator(HDC dc, const RECT& r) {
  int mid = (r.top + r.bottom) / 2 - 1;
  fill(dc, RECT{r.left, mid, r.right, mid + 1}, COLOR_BTNSHADOW);
  fill(dc, RECT{r.left, mid + 1, r.right, mid + 2}, COLOR_BTNHIGHLIGHT);
}

void draw_entry(HDC dc, const MenuItem& item, const RECT& r, bool hot) {
  fill(dc, r, hot ? COLOR_HIGHLIGHT : COLOR_MENU);
  if (item.separator()) {
    draw_separator(dc, r);
    return;
  }
  // Gray wins over hot, so a grayed entry under the highlight still reads as unavailable.
  int colour = item.grayed() ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
  if (item.checked()) draw_check(dc, r, colour);
  SetTextColor(dc, GetSysColor(colour));
  // Label and shortcut share this rectangle; they stay apart because layout_of made every row wide
  // enough for the widest of both plus the gap.
  RECT text{kTextLeft, r.top, r.right - kRightPadding, r.bottom};
  DrawTextA(dc, item.label.c_str(), static_cast<int>(item.label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  DrawTextA(dc, item.shortcut.c_str(), static_cast<int>(item.shortcut.size()), &text,
            DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void paint(HWND h) {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint run even without a menu, since they validate the window; otherwise
  // WM_PAINT would keep coming.
  HDC dc = BeginPaint(h, &ps);
  if (const Menu* m = shown_menu(h)) {
    Layout l = layout_of(*m);
    int hot = dropdown_hot(h);
    // This must be the font MenuFont measures with, or the text would not fit the computed widths.
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < l.entries.size(); ++i)
      draw_entry(dc, m->items[i], l.entries[i], static_cast<int>(i) == hot);
  }
  EndPaint(h, &ps);
}

void invalidate_entry(HWND h, int entry) {
  const Menu* m = shown_menu(h);
  if (!m || entry < 0) return;
  Layout l = layout_of(*m);
  if (static_cast<size_t>(entry) < l.entries.size()) InvalidateRect(h, &l.entries[static_cast<size_t>(entry)], TRUE);
}

LRESULT CALLBACK dropdown_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // The tracking loop ends when the active window changes, so a click here must not activate the
    // drop-down.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT: paint(h); return 0;
    default: return DefWindowProcA(h, msg, wp, lp);
  }
}

// Registers the class during static initialisation; the comma expression only gives the call a
// value to initialise with.
const bool registered =
    (add_system_class({kClassName, CS_SAVEBITS, dropdown_proc, 2 * static_cast<int>(sizeof(LONG_PTR)), IDC_ARROW,
                       COLOR_MENU + 1}),
     true);

}  // namespace

HWND create_dropdown(HWND owner) {
  return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "", WS_POPUP | WS_BORDER, 0, 0, 1, 1, owner,
                         nullptr, nullptr, nullptr);
}

// The menu opens with its top left corner at `at`, or upwards so that it ends at `above` when it
// would pass the bottom of the screen. On a screen 600 high, a menu 100 high at y = 560 with above
// = 540 moves to y = 440.
void show_dropdown(HWND h, HMENU menu, POINT at, int above) {
  const Menu* m = find_menu(menu);
  if (!m) {
    hide_dropdown(h);
    return;
  }
  Layout l = layout_of(*m);
  int width = l.client.cx + 2, height = l.client.cy + 2;  // the border
  // The inner max keeps the upper bound from going below 0, which std::clamp requires; a menu
  // wider than the screen starts at 0.
  int x = std::clamp<int>(at.x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
  int y = at.y;
  if (y + height > GetSystemMetrics(SM_CYSCREEN)) y = std::max(0, above - height);
  // Both slots are set before the window is shown, so no paint can see the previous menu or its
  // hot index.
  SetWindowLongPtrA(h, kMenuSlot, reinterpret_cast<LONG_PTR>(menu));
  SetWindowLongPtrA(h, kHotSlot, -1);
  SetWindowPos(h, HWND_TOP, x, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // A window already visible at the same place and size would not be repainted by SetWindowPos
  // alone, though its menu may be another.
  InvalidateRect(h, nullptr, TRUE);
}

void hide_dropdown(HWND h) {
  SetWindowLongPtrA(h, kMenuSlot, 0);
  SetWindowLongPtrA(h, kHotSlot, -1);
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HMENU dropdown_menu(HWND h) { return reinterpret_cast<HMENU>(GetWindowLongPtrA(h, kMenuSlot)); }

int dropdown_hot(HWND h) { return static_cast<int>(GetWindowLongPtrA(h, kHotSlot)); }

// The early return avoids repainting on every mouse move within one entry. The slot changes before
// the two entries are invalidated, so both are painted from the new state.
void set_dropdown_hot(HWND h, int entry) {
  int old = dropdown_hot(h);
  if (old == entry) return;
  SetWindowLongPtrA(h, kHotSlot, entry);
  invalidate_entry(h, old);
  invalidate_entry(h, entry);
}

// Margins, separators and points outside the entries all give -1, which callers can pass on as "no
// hot entry".
int dropdown_entry_at(HWND h, POINT screen) {
  const Menu* m = shown_menu(h);
  if (!m) return -1;
  ScreenToClient(h, &screen);
  Layout l = layout_of(*m);
  for (size_t i = 0; i < l.entries.size(); ++i)
    if (PtInRect(&l.entries[i], screen)) return m->items[i].separator() ? -1 : static_cast<int>(i);
  return -1;
}

// On failure *screen is left untouched. Separators have a rectangle here, unlike in
// dropdown_entry_at.
bool dropdown_entry_rect(HWND h, int entry, RECT* screen) {
  const Menu* m = shown_menu(h);
  if (!m || entry < 0 || static_cast<size_t>(entry) >= m->items.size()) return false;
  *screen = layout_of(*m).entries[static_cast<size_t>(entry)];
  POINT o{0, 0};
  ClientToScreen(h, &o);
  OffsetRect(screen, o.x, o.y);
  return true;
}

}  // namespace platform::user
