// Screenshots and pixels as the desktop shows them: the window's part of the desktop,
// with the pop-ups above it composed in.
#include "gdi/png.h"
#include "platform/testing.h"
#include "user/geometry.h"
#include "user/paint.h"
#include "user/window.h"

namespace platform::testing {
namespace {

using user::Window;

// The top-level windows that cover a screen point, from the topmost down.
uint32_t desktop_pixel(POINT screen) {
  for (HWND h : user::top_levels()) {
    Window* w = user::find(h);
    if (!w || !w->visible() || !w->surface) continue;
    RECT r = w->rect;
    if (!PtInRect(&r, screen)) continue;
    return w->surface->pixel(screen.x - r.left, screen.y - r.top);
  }
  return 0x008080;  // the desktop background colour
}

Surface compose(const RECT& area) {
  Surface s;
  s.resize(area.right - area.left, area.bottom - area.top);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      s.pixels[static_cast<size_t>(y) * s.width + x] = desktop_pixel(POINT{area.left + x, area.top + y});
  return s;
}

}  // namespace

bool save_png(HWND hwnd, const std::string& path) {
  Window* w = user::find(hwnd);
  if (!w) return false;
  user::present_all();
  RECT area = user::window_rect_on_screen(w);
  Surface s = compose(area);
  return write_png(s, RECT{0, 0, s.width, s.height}, path);
}

COLORREF window_pixel(HWND hwnd, int x, int y) {
  Window* w = user::find(hwnd);
  if (!w) return CLR_INVALID;
  POINT o = user::window_origin_on_screen(w);
  return to_colorref(desktop_pixel(POINT{o.x + x, o.y + y}));
}

COLORREF client_pixel(HWND hwnd, int x, int y) {
  Window* w = user::find(hwnd);
  if (!w) return CLR_INVALID;
  POINT o = user::client_origin_on_screen(w);
  return to_colorref(desktop_pixel(POINT{o.x + x, o.y + y}));
}

}  // namespace platform::testing
