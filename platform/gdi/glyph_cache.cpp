// The per-font glyph cache: filled lazily, one byte at a time.
#include "gdi/glyph_cache.h"

#include <algorithm>

namespace platform::gdi {

GlyphCache::GlyphCache(GlyphRasterizer& rasterizer) : m_rasterizer(rasterizer) { m_advance.fill(-1); }

int GlyphCache::fill(BYTE byte) {
  Glyph& g = m_glyphs[byte];
  g = Glyph{};
  int advance = std::max(0, m_rasterizer.rasterize(byte, g));
  if (g.coverage.size() != static_cast<size_t>(g.width) * static_cast<size_t>(g.height)) g = Glyph{};
  m_advance[byte] = advance;
  return advance;
}

}  // namespace platform::gdi
