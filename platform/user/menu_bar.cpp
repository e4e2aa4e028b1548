// The menu bar of a top-level window: its items laid out from the left in the menu font,
// drawn in the menu colours with the tracked item highlighted, and the hooks the frame
// and DefWindowProcA call to hit-test it and to find an item by its mnemonic.
#include "user/menu.h"

namespace platform::user {
namespace {

constexpr int kItemPadding = 6;  // on each side of an item's text

void fill(HDC dc, const RECT& r, int colour) { FillRect(dc, &r, GetSysColorBrush(colour)); }

void draw_bar_item(HDC dc, const MenuItem& item, RECT r, bool hot) {
  if (hot) fill(dc, r, COLOR_HIGHLIGHT);
  int text = item.grayed() ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
  SetTextColor(dc, GetSysColor(text));
  DrawTextA(dc, item.label.c_str(), static_cast<int>(item.label.size()), &r,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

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
  MenuFont font;
  int x = bar.left;
  for (const MenuItem& item : m->items) {
    int right = x + font.width(item.label, true) + 2 * kItemPadding;
    rects.push_back(RECT{x, bar.top, right, bar.bottom});
    x = right;
  }
  return rects;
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
    // Items past the window's right edge are cut off: the bar has a single row.
    if (!IntersectRect(&shown, &rects[i], &bar)) continue;
    draw_bar_item(dc, m->items[i], shown, static_cast<int>(i) == hot);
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
