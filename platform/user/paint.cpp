// Painting: update rectangles (a union per window is enough for the message centre),
// WM_PAINT for the first window that needs it, BeginPaint with WM_NCPAINT and
// WM_ERASEBKGND, device contexts on windows, and presenting surfaces to the display.
//
// Invalidation follows the platform's rule for windows without WS_CLIPCHILDREN: it
// reaches the children that lie under the invalidated part, which paint after their
// parent, so a parent never paints over a child last.
#include "user/paint.h"

#include <algorithm>

#include "display/display.h"
#include "gdi/dc.h"
#include "user/caret.h"
#include "user/geometry.h"
#include "user/nonclient.h"
#include "user/queue.h"
#include "user/window.h"

namespace platform::user {
namespace {

bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT unite(const RECT& a, const RECT& b) {
  if (empty(a)) return b;
  if (empty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool covers(const RECT& a, const RECT& b) {
  return !empty(a) && a.left <= b.left && a.top <= b.top && a.right >= b.right && a.bottom >= b.bottom;
}

RECT intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return empty(r) ? RECT{0, 0, 0, 0} : r;
}

RECT client_area(const Window* w) {
  return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

bool has_frame(const Window* w) {
  NonClient nc = nonclient_metrics(w);
  return nc.frame || nc.caption || nc.menu || nc.vscroll || nc.hscroll;
}

// The rectangle `r` (parent client coordinates) reaches the children under it.
void invalidate_children(Window* w, const RECT& r, bool erase) {
  if (w->style & WS_CLIPCHILDREN) return;
  for (HWND c : w->children) {
    Window* cw = find(c);
    if (!cw || !cw->visible()) continue;
    RECT hit = intersect(r, cw->rect);
    if (empty(hit)) continue;
    if (has_frame(cw)) cw->nc_update = true;
    OffsetRect(&hit, -(cw->rect.left + cw->client.left), -(cw->rect.top + cw->client.top));
    invalidate_client(cw, &hit, erase);
  }
}

// Walks the windows in paint order (a parent before its children) and draws every frame
// that is due on the way, up to the first window whose client area needs WM_PAINT. The
// paint that the queue reports is therefore always one that GetMessage delivers.
Window* first_to_paint(Window* w) {
  if (!w->visible()) return nullptr;
  if (w->nc_update) {
    w->nc_update = false;
    HWND hwnd = w->hwnd;
    send(w, WM_NCPAINT, 1, 0);
    if (!(w = find(hwnd))) return nullptr;
  }
  if (!empty(w->update)) return w;
  for (HWND c : std::vector<HWND>(w->children))
    if (Window* cw = find(c))
      if (Window* p = first_to_paint(cw)) return p;
  return nullptr;
}

}  // namespace

// A window without children whose update already covers the rectangle, with the erase
// asked for, is left as it is without the walk up its parents: a list box filling up
// invalidates itself for every item.
void invalidate_client(Window* w, const RECT* rect, bool erase) {
  if (!w) return;
  RECT r = client_area(w);
  if (rect) r = intersect(r, *rect);
  if (empty(r)) return;
  if (w->children.empty() && covers(w->update, r) && (w->update_erase || !erase)) return;
  if (!really_visible(w)) return;
  w->update = unite(w->update, r);
  w->update_erase = w->update_erase || erase;
  invalidate_children(w, r, erase);
}

void invalidate_nonclient(Window* w) {
  if (w && !w->nc_update && really_visible(w) && has_frame(w)) w->nc_update = true;
}

void invalidate_all(Window* w) {
  if (!w) return;
  invalidate_nonclient(w);
  invalidate_client(w, nullptr, true);
  if (w->style & WS_CLIPCHILDREN) {
    for (HWND c : w->children) invalidate_all(find(c));
  }
}

HWND window_to_paint(HWND filter) {
  if (filter) {
    Window* w = find(filter);
    return (w && (w = first_to_paint(w)) && w->hwnd == filter) ? filter : nullptr;
  }
  for (HWND top : top_levels())
    if (Window* w = find(top))
      if (Window* p = first_to_paint(w)) return p->hwnd;
  return nullptr;
}

bool paint_pending() { return window_to_paint(nullptr) != nullptr; }

HDC window_dc(Window* w, bool whole_window, const RECT* clip_client) {
  Window* top = top_level_of(w);
  gdi::DcTarget t;
  if (!top || !top->surface) return gdi::create_dc(t);
  t.surface = top->surface.get();
  t.window = w->hwnd;
  POINT top_origin = window_origin_on_screen(top);
  POINT origin = window_origin_on_screen(w);
  origin.x -= top_origin.x;
  origin.y -= top_origin.y;
  RECT area{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left), origin.y + (w->rect.bottom - w->rect.top)};
  if (!whole_window) {
    area = RECT{origin.x + w->client.left, origin.y + w->client.top, origin.x + w->client.right,
                origin.y + w->client.bottom};
    origin.x += w->client.left;
    origin.y += w->client.top;
  }
  if (clip_client) {
    RECT c = *clip_client;
    OffsetRect(&c, origin.x, origin.y);
    area = intersect(area, c);
  }
  for (Window* a = w->is_child() ? find(w->parent) : nullptr; a && a->is_child();
       a = find(a->parent)) {
    POINT o = window_origin_on_screen(a);
    RECT ac{o.x - top_origin.x + a->client.left, o.y - top_origin.y + a->client.top,
            o.x - top_origin.x + a->client.right, o.y - top_origin.y + a->client.bottom};
    area = intersect(area, ac);
  }
  if (w != top) {
    RECT tc = top->client;
    area = intersect(area, tc);
  }
  if (!really_visible(w)) area = RECT{0, 0, 0, 0};
  t.origin = origin;
  t.clip = area;
  return gdi::create_dc(t);
}

void present_all() {
  for (HWND h : top_levels()) {
    Window* w = find(h);
    if (!w || !w->surface) continue;
    RECT d = w->surface->take_dirty();
    if (!empty(d) && w->visible()) display().present(h, *w->surface, d);
  }
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    for (HWND h : top_levels()) invalidate_all(find(h));
    return TRUE;
  }
  Window* w = find(hwnd);
  if (!w) return FALSE;
  invalidate_client(w, rect, erase != FALSE);
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  RECT covered = rect ? intersect(*rect, w->update) : w->update;
  bool all = !rect || (covered.left == w->update.left && covered.top == w->update.top &&
                       covered.right == w->update.right && covered.bottom == w->update.bottom);
  if (all) {
    w->update = RECT{0, 0, 0, 0};
    w->update_erase = false;
  }
  return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->update;
  if (erase && w->update_erase && !empty(w->update)) {
    HDC dc = window_dc(w, false, &w->update);
    w->update_erase = !send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    gdi::release_dc(dc);
  }
  return !empty(w->update);
}

namespace platform::user {
namespace {

// Paints a window and then its children, each once, as far as they need it.
void update_tree(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w || !w->visible()) return;
  if (w->nc_update) {
    w->nc_update = false;
    send(w, WM_NCPAINT, 1, 0);
    if (!(w = find(hwnd))) return;
  }
  if (!empty(w->update)) send(w, WM_PAINT, 0, 0);
  if (!(w = find(hwnd))) return;
  for (HWND c : std::vector<HWND>(w->children)) update_tree(c);
}

}  // namespace
}  // namespace platform::user

BOOL WINAPI UpdateWindow(HWND hwnd) {
  if (!find(hwnd)) return FALSE;
  update_tree(hwnd);
  return TRUE;
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  Window* w = find(hwnd);
  if (!w || !ps) return nullptr;
  if (w->nc_update) {
    w->nc_update = false;
    send(w, WM_NCPAINT, 1, 0);
    if (!(w = find(hwnd))) return nullptr;
  }
  caret_before_paint(hwnd);
  RECT paint = w->update;
  bool erase = w->update_erase;
  w->update = RECT{0, 0, 0, 0};
  w->update_erase = false;
  HDC dc = window_dc(w, false, &paint);
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  ps->rcPaint = paint;
  ps->fErase = FALSE;
  if (erase && !empty(paint)) ps->fErase = send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc) gdi::release_dc(ps->hdc);
  caret_after_paint(hwnd);
  return TRUE;
}

HDC WINAPI GetDC(HWND hwnd) {
  if (!hwnd) return gdi::create_dc(gdi::DcTarget{});
  Window* w = find(hwnd);
  return w ? window_dc(w, false, nullptr) : nullptr;
}

HDC WINAPI GetWindowDC(HWND hwnd) {
  if (!hwnd) return gdi::create_dc(gdi::DcTarget{});
  Window* w = find(hwnd);
  return w ? window_dc(w, true, nullptr) : nullptr;
}

int WINAPI ReleaseDC(HWND, HDC dc) {
  if (!dc || !gdi::is_dc(dc)) return 0;
  gdi::release_dc(dc);
  return 1;
}
