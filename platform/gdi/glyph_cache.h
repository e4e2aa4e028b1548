// The glyphs of one font at one size, per Windows-1252 byte: whole-pixel advances and
// 8-bit coverage bitmaps, rasterised once on first use and then read by array lookup.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace platform::gdi {

struct Glyph {
  int left = 0;    // pen position to the bitmap's first column
  int top = 0;     // baseline up to the bitmap's first row
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // width * height, rows from the top
};

// What fills the cache: the font rasteriser. Returns the advance in whole pixels.
class GlyphRasterizer {
 public:
  virtual ~GlyphRasterizer() = default;
  virtual int rasterize(BYTE byte, Glyph& glyph) = 0;
};

class GlyphCache {
 public:
  explicit GlyphCache(GlyphRasterizer& rasterizer);
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // The fast path is one array read; only a byte never seen before reaches the rasteriser.
  int advance(BYTE byte) {
    int a = m_advance[byte];
    return a >= 0 ? a : fill(byte);
  }
  const Glyph& glyph(BYTE byte) {
    if (m_advance[byte] < 0) fill(byte);
    return m_glyphs[byte];
  }

 private:
  int fill(BYTE byte);

  GlyphRasterizer& m_rasterizer;
  std::array<int, 256> m_advance;  // -1 until rasterised
  std::array<Glyph, 256> m_glyphs;
};

}  // namespace platform::gdi
