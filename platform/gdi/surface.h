// A framebuffer: the pixels of one top-level window (or pop-up), 0x00RRGGBB per pixel,
// rows from the top. GDI draws into it; the display presents its dirty rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace platform {

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  RECT dirty{0, 0, 0, 0};  // union of what was drawn since the display last presented

  void resize(int w, int h);                    // contents become the window colour
  uint32_t pixel(int x, int y) const;           // 0 outside
  void mark_dirty(const RECT& r);               // clipped to the surface
  RECT take_dirty();                            // returns and empties the dirty rectangle
};

// 0x00RRGGBB from a COLORREF (0x00BBGGRR) and back.
inline uint32_t to_pixel(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF to_colorref(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

// Painter primitives; every other drawing operation is built from them. Rectangles are in
// surface coordinates and are clipped to `clip` and to the surface.
void paint_fill(Surface& s, const RECT& r, const RECT& clip, uint32_t colour);
// An 8-bit coverage mask (0 transparent .. 255 opaque) blended in `colour` at (x, y).
void paint_mask(Surface& s, int x, int y, const uint8_t* mask, int w, int h, int pitch, const RECT& clip,
                uint32_t colour);
// Straight-alpha 0xAARRGGBB pixels blended at (x, y).
void paint_argb(Surface& s, int x, int y, const uint32_t* argb, int w, int h, const RECT& clip);

}  // namespace platform
