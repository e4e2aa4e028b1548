// Filled and outlined shapes: FillRect, FrameRect, Rectangle, MoveToEx and LineTo, built
// from the fill primitive and clipped to the context's target.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "gdi/gdi_objects.h"

using namespace platform;
using namespace platform::gdi;

namespace {

void fill(DeviceContext& dc, const RECT& logical, COLORREF colour) {
  if (dc.target.surface) paint_fill(*dc.target.surface, to_surface(dc, logical), dc.target.clip, to_pixel(colour));
}

// The one-pixel outline just inside `r` (its right and bottom edges excluded).
void frame(DeviceContext& dc, const RECT& r, COLORREF colour) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, colour);
  fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour);
  fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, colour);
  fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, colour);
}

// The pen's colour, or none for a NULL_PEN.
bool pen_colour(const DeviceContext& dc, COLORREF* colour) {
  const Pen* pen = find<Pen>(dc.pen);
  if (!pen || pen->style == PS_NULL) return false;
  *colour = pen->colour;
  return true;
}

// A simple stepping line from `a` up to, not including, `b`.
void line(DeviceContext& dc, POINT a, POINT b, COLORREF colour) {
  if (a.y == b.y) {
    if (a.x != b.x) fill(dc, a.x < b.x ? RECT{a.x, a.y, b.x, a.y + 1} : RECT{b.x + 1, a.y, a.x + 1, a.y + 1}, colour);
    return;
  }
  if (a.x == b.x) {
    fill(dc, a.y < b.y ? RECT{a.x, a.y, a.x + 1, b.y} : RECT{a.x, b.y + 1, a.x + 1, a.y + 1}, colour);
    return;
  }
  // Lines longer than any surface could show are cut after this many steps.
  constexpr long long kMaxSteps = 1 << 20;
  long long dx = std::llabs(static_cast<long long>(b.x) - a.x), dy = -std::llabs(static_cast<long long>(b.y) - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  long long err = dx + dy;
  POINT p = a;
  const long long steps = std::min(std::max(dx, -dy), kMaxSteps);
  for (long long n = 0; n < steps; ++n) {
    fill(dc, RECT{p.x, p.y, p.x + 1, p.y + 1}, colour);
    long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      p.x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      p.y += sy;
    }
  }
}

}  // namespace

extern "C" {

// Fills left..right-1 by top..bottom-1. The brush may be (HBRUSH)(COLOR_x + 1).
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* d = find_dc(dc);
  COLORREF colour = 0;
  if (!d || !rect) return 0;
  if (!brush_colour(brush, &colour)) return find<Brush>(brush) ? 1 : 0;
  fill(*d, bounded(*rect), colour);
  return 1;
}

int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* d = find_dc(dc);
  COLORREF colour = 0;
  if (!d || !rect) return 0;
  if (!brush_colour(brush, &colour)) return find<Brush>(brush) ? 1 : 0;
  frame(*d, bounded(*rect), colour);
  return 1;
}

// The outline in the pen, the inside in the brush. Without a pen the filled area is one
// pixel narrower and lower, as the platform documents.
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* d = find_dc(dc);
  if (!d) return FALSE;
  left = bounded(left), top = bounded(top), right = bounded(right), bottom = bounded(bottom);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  COLORREF pen = 0, brush = 0;
  bool has_pen = pen_colour(*d, &pen);
  if (brush_colour(static_cast<HBRUSH>(d->brush), &brush))
    fill(*d, has_pen ? RECT{left + 1, top + 1, right - 1, bottom - 1} : RECT{left, top, right - 1, bottom - 1}, brush);
  if (has_pen) frame(*d, RECT{left, top, right, bottom}, pen);
  return TRUE;
}

BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  DeviceContext* d = find_dc(dc);
  if (!d) return FALSE;
  if (previous) *previous = d->position;
  d->position = POINT{bounded(x), bounded(y)};
  return TRUE;
}

// From the current position up to, not including, (x, y), which becomes the position.
BOOL WINAPI LineTo(HDC dc, int x, int y) {
  DeviceContext* d = find_dc(dc);
  if (!d) return FALSE;
  COLORREF colour = 0;
  if (pen_colour(*d, &colour)) line(*d, d->position, POINT{bounded(x), bounded(y)}, colour);
  d->position = POINT{bounded(x), bounded(y)};
  return TRUE;
}

}  // extern "C"
