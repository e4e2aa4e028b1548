// The framebuffer and the painter primitives every drawing operation is built from.
#include "gdi/surface.h"

#include <algorithm>

namespace platform {
namespace {

// Edges are half-open, so rectangles that merely touch share nothing. Any result without area
// becomes all zeros, and intersecting that again stays empty, which lets callers nest two calls
// and test once at the end.
RECT intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right <= r.left || r.bottom <= r.top) return RECT{0, 0, 0, 0};
  return r;
}

bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT bounds(const Surface& s) { return RECT{0, 0, s.width, s.height}; }

uint32_t blend(uint32_t under, uint32_t over, unsigned alpha) {
  if (alpha >= 255) return over;
  if (alpha == 0) return under;
  // Adding 127 before dividing rounds to the nearest value instead of down: over 1, under 0 at
  // alpha 128 gives (128 + 127) / 255 = 1, where plain division gives 0.
  auto mix = [alpha](uint32_t u, uint32_t o) { return (o * alpha + u * (255 - alpha) + 127) / 255; };
  uint32_t r = mix((under >> 16) & 0xFF, (over >> 16) & 0xFF);
  uint32_t g = mix((under >> 8) & 0xFF, (over >> 8) & 0xFF);
  uint32_t b = mix(under & 0xFF, over & 0xFF);
  return (r << 16) | (g << 8) | b;
}

}  // namespace

// A window may be far larger than any screen; its framebuffer holds at most this many
// pixels either way, and drawing beyond them is clipped as drawing beyond the window is.
constexpr int kLargestSide = 8192;

void Surface::resize(int w, int h) {
  width = std::clamp(w, 0, kLargestSide);
  height = std::clamp(h, 0, kLargestSide);
  // Widening before the multiplication keeps the product out of int. The old picture is lost even
  // when the size stays the same, so the whole surface becomes dirty below.
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFFFFFF);
  dirty = bounds(*this);
}

uint32_t Surface::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[static_cast<size_t>(y) * width + x];
}

void Surface::mark_dirty(const RECT& r) {
  RECT c = intersect(r, bounds(*this));
  if (empty(c)) return;
  // An empty rectangle must be replaced, not merged: the union of {0, 0, 0, 0} and {50, 50, 60,
  // 60} would wrongly reach back to the origin.
  if (empty(dirty)) {
    dirty = c;
  } else {
    // This is one bounding box, so two small changes in opposite corners mark everything between
    // them.
    dirty = RECT{std::min(dirty.left, c.left), std::min(dirty.top, c.top), std::max(dirty.right, c.right),
                 std::max(dirty.bottom, c.bottom)};
  }
}

RECT Surface::take_dirty() {
  RECT d = dirty;
  dirty = RECT{0, 0, 0, 0};
  return d;
}

void paint_fill(Surface& s, const RECT& r, const RECT& clip, uint32_t colour) {
  RECT c = intersect(intersect(r, clip), bounds(s));
  if (empty(c)) return;
  for (int y = c.top; y < c.bottom; ++y) {
    // The row pointer and the columns added to it are in range because c was clipped to the
    // surface first.
    uint32_t* row = &s.pixels[static_cast<size_t>(y) * s.width];
    std::fill(row + c.left, row + c.right, colour);
  }
  s.mark_dirty(c);
}

void paint_mask(Surface& s, int x, int y, const uint8_t* mask, int w, int h, int pitch, const RECT& clip,
                uint32_t colour) {
  RECT c = intersect(intersect(RECT{x, y, x + w, y + h}, clip), bounds(s));
  if (empty(c)) return;
  for (int py = c.top; py < c.bottom; ++py) {
    // Source offsets count from the unclipped corner: with x = -3, the first visible column 0
    // reads src[3].
    const uint8_t* src = mask + static_cast<size_t>(py - y) * pitch;
    uint32_t* row = &s.pixels[static_cast<size_t>(py) * s.width];
    for (int px = c.left; px < c.right; ++px) row[px] = blend(row[px], colour, src[px - x]);
  }
  s.mark_dirty(c);
}

void paint_argb(Surface& s, int x, int y, const uint32_t* argb, int w, int h, const RECT& clip) {
  RECT c = intersect(intersect(RECT{x, y, x + w, y + h}, clip), bounds(s));
  if (empty(c)) return;
  for (int py = c.top; py < c.bottom; ++py) {
    // Unlike paint_mask there is no pitch: rows must follow each other exactly w pixels apart.
    const uint32_t* src = argb + static_cast<size_t>(py - y) * w;
    uint32_t* row = &s.pixels[static_cast<size_t>(py) * s.width];
    for (int px = c.left; px < c.right; ++px) {
      uint32_t p = src[px - x];
      row[px] = blend(row[px], p & 0xFFFFFF, p >> 24);
    }
  }
  s.mark_dirty(c);
}

}  // namespace platform
