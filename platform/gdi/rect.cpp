// Rectangle arithmetic: SetRect, OffsetRect, InflateRect, IntersectRect, PtInRect and
// IsRectEmpty.
#include <algorithm>

#include "platform/win32.h"

extern "C" {

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

// Negative amounts shrink the rectangle, and nothing stops the edges from crossing: 10 to 20 with
// dx -6 becomes 16 to 14, which IsRectEmpty then reports as empty.
BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

// A null pointer, a zero width or height and crossed edges all count as empty.
BOOL WINAPI IsRectEmpty(const RECT* rect) {
  return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

// An empty intersection leaves `out` all zero and returns FALSE, as the platform does.
BOOL WINAPI IntersectRect(LPRECT out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  // The result is built in a local, so `out` may be the same rectangle as `a` or `b`.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&r)) {
    *out = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *out = r;
  return TRUE;
}

// The right and bottom edges lie outside: a span of 0 to 10 holds 0 and 9 but not 10. Adjacent
// rectangles therefore never share a point, and an empty one holds none.
BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

}  // extern "C"
