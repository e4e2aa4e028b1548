// The menu bar of a top-level window: its items laid out from the left in the menu font,
// in further rows when the window is too narrow for one, drawn in the menu colours with
// the tracked item highlighted, and the hooks the frame and DefWindowProcA call to
// hit-test it and to find an item by its mnemonic.
#include "user/menu.h"
#include "user/menu_bar.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/window.h"

namespace platform::user {
namespace {

constexpr int kItemPadding = 6;  // on each side of an item's text

void fill(HDC dc, const RECT& r, int colour) { FillRect(dc, &r, GetSysColorBrush(colour)); }

// `shown` is the part of the item inside the bar. The label starts after the item's
// padding, so an item wider than the whole bar shows its beginning, cut at the right.
void draw_bar_item(HDC dc, const MenuItem& item, const RECT& whole, const RECT& shown, bool hot) {
  if (hot) fill(dc, shown, COLOR_HIGHLIGHT);
  int text = item.grayed() ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
  SetTextColor(dc, GetSysColor(text));
  RECT label{whole.left + kItemPadding, shown.top, shown.right, shown.bottom};
  DrawTextA(dc, item.label.c_str(), static_cast<int>(item.label.size()), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// As the platform wraps a bar that is too narrow: an item that would pass the right edge
// begins a new row, unless it is the first of its row. Rows are SM_CYMENU high.
std::vector<RECT> lay_out_bar(const Menu& m, int left, int top, int right) {
  std::vector<RECT> rects;
  MenuFont font;
  const int row = GetSystemMetrics(SM_CYMENU);
  int x = left, y = top;
  for (const MenuItem& item : m.items) {
    int w = font.width(item.label, true) + 2 * kItemPadding;
    if (x > left && x + w > right) {
      x = left;
      y += row;
    }
    rects.push_back(RECT{x, y, x + w, y + row});
    x += w;
  }
  return rects;
}

}  // namespace

int menu_bar_rows(const Window* w, int bar_width) {
  const Menu* m = find_menu(w->menu);
  if (!m || m->items.empty()) return 1;
  std::vector<RECT> rects = lay_out_bar(*m, 0, 0, bar_width);
  return static_cast<int>(rects.back().bottom / GetSystemMetrics(SM_CYMENU));
}

MenuFont::MenuFont() : m_dc(GetDC(nullptr)) { SelectObject(m_dc, GetStockObject(ANSI_VAR_FONT)); }

MenuFont::~MenuFont() { ReleaseDC(nullptr, m_dc); }

int MenuFont::width(std::string_view text, bool prefixes) const {
  if (text.empty()) return 0;
  RECT r{0, 0, 0, 0};
  UINT format = DT_CALCRECT | DT_SINGLELINE | (prefixes ? 0u : static_cast<UINT>(DT_NOPREFIX));
  DrawTextA(m_dc, text.data(), static_cast<int>(text.size()), &r, format);
  return r.right - r.left;
}

std::vector<RECT> bar_item_rects(Window* w) {
  std::vector<RECT> rects;
  const Menu* m = find_menu(w->menu);
  RECT bar = menu_bar_rect(w);
  if (!m || IsRectEmpty(&bar)) return rects;
  return lay_out_bar(*m, bar.left, bar.top, bar.right);
}

void paint_menu_bar(Window* w, HDC dc, const RECT& bar) {
  fill(dc, bar, COLOR_MENU);
  const Menu* m = find_menu(w->menu);
  if (!m) return;
  std::vector<RECT> rects = bar_item_rects(w);
  int hot = tracked_bar_item(w->hwnd);
  HGDIOBJ old_font = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  int old_mode = SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < rects.size() && i < m->items.size(); ++i) {
    RECT shown;
    if (!IntersectRect(&shown, &rects[i], &bar)) continue;
    draw_bar_item(dc, m->items[i], rects[i], shown, static_cast<int>(i) == hot);
  }
  SetBkMode(dc, old_mode);
  SelectObject(dc, old_font);
}

void redraw_menu_bar(Window* w) {
  if (!nonclient_metrics(w).menu || !really_visible(w)) return;
  HDC dc = window_dc(w, true, nullptr);
  paint_menu_bar(w, dc, menu_bar_rect(w));
  ReleaseDC(w->hwnd, dc);
}

int menu_bar_item_at(Window* w, POINT window_point) {
  RECT bar = menu_bar_rect(w);
  if (!PtInRect(&bar, window_point)) return -1;
  std::vector<RECT> rects = bar_item_rects(w);
  for (size_t i = 0; i < rects.size(); ++i)
    if (PtInRect(&rects[i], window_point)) return static_cast<int>(i);
  return -1;
}

int menu_bar_mnemonic(Window* w, BYTE ch) {
  const Menu* m = find_menu(w->menu);
  BYTE wanted = fold_letter(ch);
  if (!m || !wanted) return -1;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (mnemonic_of(m->items[i].label) == wanted) return static_cast<int>(i);
  return -1;
}

}  // namespace platform::user
