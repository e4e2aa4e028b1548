// A font file opened at one size: its Windows-style metrics and its glyph cache. The
// rasteriser behind it (FreeType) stays inside font_face.cpp.
#pragma once

#include <memory>
#include <string>

#include "gdi/glyph_cache.h"

namespace platform::gdi {

// Which face of which file, and the synthetic styles fontconfig asked for.
struct FaceFile {
  std::string path;
  int index = 0;
  bool embolden = false;
  bool oblique = false;
};

// Exactly one is positive: the cell height (ascent + descent) or the em height, in pixels.
struct FaceSize {
  int cell = 0;
  int em = 0;
};

// Pixel metrics as the platform's text metrics report them.
struct FontMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internal_leading = 0;  // height - em
  int external_leading = 0;
  int ave_char_width = 0;
  int max_char_width = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  bool fixed_pitch = false;
  bool outline_sfnt = false;  // a TrueType or OpenType outline font
  BYTE family = FF_DONTCARE;  // FF_ROMAN, FF_SWISS, ...
  int underline_offset = 1;   // rows below the baseline to the underline's first row
  int underline_thickness = 1;
  int strikeout_offset = 1;   // rows above the baseline to the stroke's lowest row
  int strikeout_thickness = 1;
  // Design units, for the enumeration's extended metrics.
  int units_per_em = 0;
  int design_cell = 0;
  int design_ave_width = 0;
};

class FontFace {
 public:
  // None when the file cannot be opened or holds no scalable face.
  static std::shared_ptr<FontFace> open(const FaceFile& file, const FaceSize& size);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const FontMetrics& metrics() const { return m_metrics; }
  int advance(BYTE byte) { return m_cache.advance(byte); }
  const Glyph& glyph(BYTE byte) { return m_cache.glyph(byte); }

  class Rasterizer;

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  FontFace(std::unique_ptr<Rasterizer> rasterizer, Key);  // through open() only

 private:

  std::unique_ptr<Rasterizer> m_rasterizer;
  GlyphCache m_cache;
  FontMetrics m_metrics;
};

}  // namespace platform::gdi
