// Drawing shared by the layer's own controls: backgrounds, edges and focus frames, built
// from FillRect so that they clip like every other drawing.
#include "user/control_drawing.h"

#include "user/class_table.h"
#include "user/window.h"

namespace platform::user {

HBRUSH parent_background(HWND control) {
  Window* w = find(control);
  Window* parent = (w && w->is_child()) ? find(w->parent) : nullptr;
  if (parent && parent->cls && parent->cls->background) return parent->cls->background;
  return GetSysColorBrush(COLOR_BTNFACE);
}

HGDIOBJ font_or_system(HFONT font) { return font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT); }

void fill_colour(HDC dc, const RECT& r, int colour_index) { FillRect(dc, &r, GetSysColorBrush(colour_index)); }

namespace {

// One-pixel lines along the top and left (`light`) and the bottom and right (`dark`).
void edge(HDC dc, const RECT& r, int light, int dark) {
  fill_colour(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, light);
  fill_colour(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, light);
  fill_colour(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
  fill_colour(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
}

}  // namespace

void raised_edge(HDC dc, const RECT& r) {
  edge(dc, r, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
  edge(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_BTNFACE, COLOR_BTNSHADOW);
}

void sunken_edge(HDC dc, const RECT& r) {
  edge(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  edge(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
}

void dotted_frame(HDC dc, const RECT& r, int colour_index) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH ink = GetSysColorBrush(colour_index);
  auto dot = [&](int x, int y) {
    RECT p{x, y, x + 1, y + 1};
    FillRect(dc, &p, ink);
  };
  for (int x = r.left; x < r.right; x += 2) {
    dot(x, r.top);
    dot(x, r.bottom - 1);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    dot(r.left, y);
    dot(r.right - 1, y);
  }
}

}  // namespace platform::user
