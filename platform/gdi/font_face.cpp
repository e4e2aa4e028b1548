// FreeType faces: opening a file at a cell or em height, deriving the platform's metrics
// from the font's Windows ascent and descent, and rasterising hinted, antialiased glyphs.
#include "gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/codepage.h"

namespace platform::gdi {
namespace {

// The library lives as long as the process: faces held by static caches are closed
// during exit, after any holder of the library could have gone.
FT_Library freetype() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return library;
}

constexpr BYTE kFamilyScript = 0x40;
constexpr BYTE kFamilyDecorative = 0x50;

// The font's own vertical extent in design units: the Windows ascent and descent of the
// OS/2 table when present, else the horizontal header's, else the face's.
struct DesignExtent {
  long ascent;
  long descent;
};

DesignExtent design_extent(FT_Face face) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
    return {os2->usWinAscent, os2->usWinDescent};
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  if (hhea && hhea->Ascender - hhea->Descender > 0) return {hhea->Ascender, -hhea->Descender};
  if (face->ascender - face->descender > 0) return {face->ascender, -face->descender};
  return {face->units_per_EM * 4 / 5, face->units_per_EM / 5};
}

BYTE family_of(const TT_OS2* os2, bool fixed) {
  if (fixed) return FF_MODERN;
  if (!os2 || os2->version == 0xFFFF) return FF_DONTCARE;
  switch (os2->panose[0]) {
    case 2:  // Latin text: serif style 11-13 are the sans-serif ones
      return os2->panose[1] >= 11 && os2->panose[1] <= 13 ? FF_SWISS : FF_ROMAN;
    case 3: return kFamilyScript;
    case 4: return kFamilyDecorative;
    default: return FF_DONTCARE;
  }
}

int scaled(double units, double scale) { return static_cast<int>(std::lround(units * scale)); }

void copy_bitmap(const FT_Bitmap& bm, Glyph& g) {
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
  for (int y = 0; y < g.height; ++y) {
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    uint8_t* out = &g.coverage[static_cast<size_t>(y) * g.width];
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      std::memcpy(out, row, static_cast<size_t>(g.width));
    } else {
      for (int x = 0; x < g.width; ++x) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    }
  }
}

}  // namespace

class FontFace::Rasterizer : public GlyphRasterizer {
 public:
  Rasterizer(FT_Face face, const FaceFile& file) : m_face(face), m_embolden(file.embolden) {
    m_symbol = FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 &&
               FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0;
    if (file.oblique) {
      FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // x += 0.2 y, fontconfig's oblique
      FT_Set_Transform(face, &shear, nullptr);
    }
  }
  ~Rasterizer() override { FT_Done_Face(m_face); }
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;

  FT_Face face() const { return m_face; }

  int rasterize(BYTE byte, Glyph& g) override {
    FT_UInt index = glyph_index(byte);
    FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Glyph(m_face, index, flags) != 0 && (index == 0 || FT_Load_Glyph(m_face, 0, flags) != 0))
      return 0;
    FT_GlyphSlot slot = m_face->glyph;
    if (m_embolden) FT_GlyphSlot_Embolden(slot);
    int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.buffer &&
        (slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)) {
      copy_bitmap(slot->bitmap, g);
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
    }
    return advance;
  }

 private:
  // Control characters and the code page's holes map to glyph 0, the missing-glyph shape.
  FT_UInt glyph_index(BYTE byte) const {
    char32_t c = cp1252_to_unicode(byte);
    if (c == 0) return 0;
    if (m_symbol) return FT_Get_Char_Index(m_face, 0xF000 | byte);
    return FT_Get_Char_Index(m_face, c);
  }

  FT_Face m_face;
  bool m_embolden;
  bool m_symbol = false;
};

namespace {

// The vertical metrics from the requested cell or em height; returns the em in pixels.
// Sizes are held to a range whose glyph bitmaps stay small enough to cache.
double size_vertically(const DesignExtent& ext, double upem, const FaceSize& size, FontMetrics& m) {
  constexpr int kMaxPixels = 2048;
  const double cell_units = static_cast<double>(ext.ascent + ext.descent);
  double em = 0;
  if (size.cell > 0) {
    m.height = std::clamp(size.cell, 1, kMaxPixels);
    em = m.height * upem / cell_units;
  } else {
    em = std::clamp(size.em, 1, kMaxPixels);
    m.height = std::max(1, scaled(cell_units, em / upem));
  }
  m.ascent = std::clamp(scaled(static_cast<double>(ext.ascent), em / upem), 0, m.height);
  m.descent = m.height - m.ascent;
  m.internal_leading = std::max(0, m.height - static_cast<int>(std::lround(em)));
  return em;
}

// Pitch, family, weight and slant, synthetic styles included.
void describe_style(FT_Face face, const TT_OS2* os2, const FaceFile& file, FontMetrics& m) {
  m.fixed_pitch = FT_IS_FIXED_WIDTH(face) || (os2 && os2->panose[3] == 9);
  m.outline_sfnt = FT_IS_SFNT(face);
  m.family = family_of(os2, m.fixed_pitch);
  m.weight = os2 && os2->usWeightClass > 0 ? os2->usWeightClass
             : (face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
  if (file.embolden) m.weight = std::max(m.weight, FW_BOLD);
  m.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) || file.oblique;
}

// Underline and strike-out rows, the underline kept inside the descent.
void place_lines(FT_Face face, const TT_OS2* os2, const DesignExtent& ext, double scale, FontMetrics& m) {
  m.underline_thickness = std::max(1, scaled(face->underline_thickness, scale));
  m.underline_offset = std::max(1, scaled(-face->underline_position, scale));
  if (m.underline_offset + m.underline_thickness > m.descent)
    m.underline_offset = std::max(0, m.descent - m.underline_thickness);
  long strike_pos = os2 && os2->yStrikeoutPosition > 0 ? os2->yStrikeoutPosition : ext.ascent / 3;
  long strike_size = os2 && os2->yStrikeoutSize > 0 ? os2->yStrikeoutSize : face->underline_thickness;
  m.strikeout_offset = std::max(0, scaled(static_cast<double>(strike_pos), scale));
  m.strikeout_thickness = std::max(1, scaled(static_cast<double>(strike_size), scale));
}

// Sets the face's size and returns its metrics; the average width is left 0 when the
// font does not state one.
FontMetrics size_face(FT_Face face, const FaceFile& file, const FaceSize& size) {
  const DesignExtent ext = design_extent(face);
  const double upem = face->units_per_EM;
  FontMetrics m;
  const double em = size_vertically(ext, upem, size, m);
  const double scale = em / upem;
  FT_Set_Char_Size(face, 0, std::max<FT_F26Dot6>(64, std::lround(em * 64)), 72, 72);

  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version == 0xFFFF) os2 = nullptr;
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  m.design_cell = static_cast<int>(ext.ascent + ext.descent);
  if (hhea) {
    long gap = hhea->Line_Gap - (m.design_cell - (hhea->Ascender - hhea->Descender));
    m.external_leading = std::max(0, scaled(static_cast<double>(gap), scale));
  }
  m.max_char_width = scaled(face->max_advance_width, scale);
  describe_style(face, os2, file, m);
  place_lines(face, os2, ext, scale, m);
  m.units_per_em = face->units_per_EM;
  m.design_ave_width = os2 ? os2->xAvgCharWidth : 0;
  if (os2 && os2->xAvgCharWidth > 0) m.ave_char_width = scaled(os2->xAvgCharWidth, scale);
  return m;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::open(const FaceFile& file, const FaceSize& size) {
  if (!freetype() || (size.cell <= 0 && size.em <= 0)) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(freetype(), file.path.c_str(), file.index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto rasterizer = std::make_unique<Rasterizer>(face, file);
  FontMetrics metrics = size_face(face, file, size);
  auto result = std::make_shared<FontFace>(std::move(rasterizer), Key{});
  if (metrics.ave_char_width <= 0) metrics.ave_char_width = result->advance('x');
  result->m_metrics = metrics;
  return result;
}

FontFace::FontFace(std::unique_ptr<Rasterizer> rasterizer, Key)
    : m_rasterizer(std::move(rasterizer)), m_cache(*m_rasterizer) {}

FontFace::~FontFace() = default;

}  // namespace platform::gdi
