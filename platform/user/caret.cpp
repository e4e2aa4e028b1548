// The caret: one for the whole program, owned by the window that created it, hidden until
// shown as often as it was hidden, inverted on the owner's surface and blinking at
// GetCaretBlinkTime on a timer of the layer. Moving or showing it starts a blink with the
// caret on, so it never vanishes while the user types.
#include "user/caret.h"

#include <vector>

#include "user/geometry.h"
#include "user/paint.h"
#include "user/window.h"

namespace platform::user {
namespace {

constexpr UINT kBlinkTime = 530;  // the platform's default

struct Caret {
  HWND owner = nullptr;
  int width = 1, height = 1;
  POINT pos{0, 0};
  int hidden = 1;         // ShowCaret must be called once more than HideCaret
  bool on = false;        // in the blink phase that shows it
  UINT_PTR timer = 0;
  // What the caret covers on the surface while drawn, and where.
  bool drawn = false;
  RECT drawn_at{};        // surface coordinates
  std::vector<uint32_t> under;
};

Caret& caret() {
  static Caret c;
  return c;
}

bool exists() { return caret().owner != nullptr; }
bool showing() { return exists() && caret().hidden == 0; }

// The caret's rectangle on its top-level surface, clipped to the owner's client area
// and the windows around it; empty when nothing of it shows.
RECT surface_rect(Surface** surface) {
  Caret& c = caret();
  *surface = nullptr;
  Window* w = find(c.owner);
  Window* top = w ? top_level_of(w) : nullptr;
  if (!top || !top->surface || !really_visible(w)) return RECT{};
  RECT clip{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  RECT r{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
  RECT shown{};
  if (!IntersectRect(&shown, &r, &clip)) return RECT{};
  POINT o = client_origin_on_screen(w), to = window_origin_on_screen(top);
  OffsetRect(&shown, o.x - to.x, o.y - to.y);
  // Ancestors' client areas clip it as they clip the owner's painting.
  for (Window* a = w->is_child() ? find(w->parent) : nullptr; a; a = a->is_child() ? find(a->parent) : nullptr) {
    POINT ao = client_origin_on_screen(a);
    RECT ac{ao.x - to.x, ao.y - to.y, ao.x - to.x + (a->client.right - a->client.left),
            ao.y - to.y + (a->client.bottom - a->client.top)};
    if (!IntersectRect(&shown, &shown, &ac)) return RECT{};
  }
  RECT whole{0, 0, top->surface->width, top->surface->height};
  if (!IntersectRect(&shown, &shown, &whole)) return RECT{};
  *surface = top->surface.get();
  return shown;
}

template <typename F>
void each_pixel(Surface& s, const RECT& r, F f) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) f(s.pixels[static_cast<size_t>(y) * s.width + x]);
}

void draw() {
  Caret& c = caret();
  if (c.drawn || !showing() || !c.on) return;
  Surface* s = nullptr;
  RECT r = surface_rect(&s);
  if (!s) return;
  c.under.clear();
  each_pixel(*s, r, [&](uint32_t& p) {
    c.under.push_back(p);
    p = ~p & 0x00FFFFFF;
  });
  c.drawn = true;
  c.drawn_at = r;
  s->mark_dirty(r);
}

// Pixels painted over the caret meanwhile are left as they are.
void undraw() {
  Caret& c = caret();
  if (!c.drawn) return;
  c.drawn = false;
  Window* top = top_level_of(find(c.owner));
  if (!top || !top->surface) return;
  Surface& s = *top->surface;
  RECT whole{0, 0, s.width, s.height};
  RECT r = c.drawn_at;
  if (r.left < whole.left || r.top < whole.top || r.right > whole.right || r.bottom > whole.bottom) return;
  size_t i = 0;
  each_pixel(s, r, [&](uint32_t& p) {
    uint32_t saved = c.under[i++];
    if (p == (~saved & 0x00FFFFFF)) p = saved;
  });
  s.mark_dirty(r);
}

void CALLBACK blink(HWND, UINT, UINT_PTR, DWORD) {
  Caret& c = caret();
  if (!showing()) return;
  c.on = !c.on;
  if (c.on)
    draw();
  else
    undraw();
  present_all();
}

// A fresh blink period with the caret on.
void restart_blink() {
  Caret& c = caret();
  if (c.timer) KillTimer(nullptr, c.timer);
  c.timer = showing() ? SetTimer(nullptr, 0, GetCaretBlinkTime(), blink) : 0;
  c.on = showing();
  draw();
}

void destroy() {
  Caret& c = caret();
  undraw();
  if (c.timer) KillTimer(nullptr, c.timer);
  c = Caret{};
}

bool owned_by(HWND hwnd) { return exists() && (!hwnd || hwnd == caret().owner); }

}  // namespace

void caret_before_paint(HWND) { undraw(); }

void caret_after_paint(HWND) { draw(); }

void forget_caret_of(HWND hwnd) {
  if (exists() && caret().owner == hwnd) destroy();
}

void reset_caret() { destroy(); }

}  // namespace platform::user

using namespace platform::user;

BOOL WINAPI CreateCaret(HWND hwnd, HANDLE, int width, int height) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  destroy();
  Caret& c = caret();
  c.owner = hwnd;
  c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  c.hidden = 1;
  return TRUE;
}

BOOL WINAPI DestroyCaret(void) {
  if (!exists()) return FALSE;
  destroy();
  return TRUE;
}

BOOL WINAPI ShowCaret(HWND hwnd) {
  if (!owned_by(hwnd)) return FALSE;
  Caret& c = caret();
  if (c.hidden == 0) return TRUE;
  if (--c.hidden == 0) restart_blink();
  return TRUE;
}

BOOL WINAPI HideCaret(HWND hwnd) {
  if (!owned_by(hwnd)) return FALSE;
  Caret& c = caret();
  if (c.hidden++ == 0) {
    undraw();
    if (c.timer) KillTimer(nullptr, c.timer);
    c.timer = 0;
    c.on = false;
  }
  return TRUE;
}

BOOL WINAPI SetCaretPos(int x, int y) {
  if (!exists()) return FALSE;
  Caret& c = caret();
  if (c.pos.x == x && c.pos.y == y) return TRUE;
  undraw();
  c.pos = POINT{x, y};
  if (showing()) restart_blink();
  return TRUE;
}

BOOL WINAPI GetCaretPos(LPPOINT point) {
  if (!point || !exists()) return FALSE;
  *point = caret().pos;
  return TRUE;
}

UINT WINAPI GetCaretBlinkTime(void) { return kBlinkTime; }
