// Logical fonts: CreateFontIndirectA, the stock fonts, the face cache and GetTextMetricsA.
#include "gdi/fonts.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "gdi/font_library.h"
#include "gdi/font_match.h"
#include "gdi/gdi_objects.h"

namespace platform::gdi {
namespace {

// Turns a LOGFONTA into an opened face and wraps both in a GdiObject, for callers' fonts and stock
// fonts alike. Both paths run through open_font, which derives a family and a size, asks
// match_face for a file and takes the face from cached_face. The cache lives for the whole process
// and shares ownership with the fonts made from it. GetTextMetricsA touches neither: it reads the
// face and flags already held by the device context.
constexpr const char* kDefaultFace = "DejaVu Sans";
constexpr const char* kDefaultFixedFace = "DejaVu Sans Mono";

// Bits of tmPitchAndFamily. The pitch bit is inverted: set means variable pitch.
constexpr BYTE kTmpfVariablePitch = 0x01;
constexpr BYTE kTmpfVector = 0x02;
constexpr BYTE kTmpfTrueType = 0x04;

using FaceKey = std::tuple<std::string, int, bool, bool, int, int>;

// One field carries the request and the other stays 0: lfHeight 16 gives a cell of 16, lfHeight
// -12 an em of 12.
FaceSize size_of(const LOGFONTA& lf) {
  if (lf.lfHeight > 0) return FaceSize{static_cast<int>(lf.lfHeight), 0};
  // INT32_MIN has no positive 32-bit counterpart, so negating it would overflow; it becomes
  // INT32_MAX.
  if (lf.lfHeight < 0) return FaceSize{0, lf.lfHeight == INT32_MIN ? INT32_MAX : -lf.lfHeight};
  return FaceSize{kStockCellHeight, 0};
}

std::string face_name(const LOGFONTA& lf) {
  // A name may fill the whole array without a terminator, so the scan must stop at LF_FACESIZE.
  std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  if (!name.empty()) return name;
  bool fixed = (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN;
  return fixed ? kDefaultFixedFace : kDefaultFace;
}

// The face for a logical font: fontconfig's match for its family, else the default face.
std::shared_ptr<FontFace> open_font(const LOGFONTA& lf) {
  FaceRequest request{face_name(lf), lf.lfWeight == FW_DONTCARE ? FW_NORMAL : static_cast<int>(lf.lfWeight),
                      lf.lfItalic != 0};
  FaceSize size = size_of(lf);
  // Falls through both when nothing matches and when the matched file yields no face; the retry
  // changes the family but keeps weight, slant and size.
  if (std::optional<FaceFile> file = match_face(request))
    if (auto face = cached_face(*file, size)) return face;
  request.family = kDefaultFace;
  if (std::optional<FaceFile> file = match_face(request)) return cached_face(*file, size);
  return nullptr;
}

LOGFONTA stock_logfont(int id) {
  LOGFONTA lf{};
  bool fixed = id == ANSI_FIXED_FONT || id == SYSTEM_FIXED_FONT || id == OEM_FIXED_FONT;
  bool small = id == ANSI_VAR_FONT || id == DEFAULT_GUI_FONT || id == ANSI_FIXED_FONT;
  lf.lfHeight = small ? kStockCellHeight : 16;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
  std::strcpy(lf.lfFaceName, fixed ? kDefaultFixedFace : kDefaultFace);
  return lf;
}

}  // namespace

std::shared_ptr<FontFace> cached_face(const FaceFile& file, const FaceSize& size) {
  constexpr size_t kKeepUnused = 32;
  static std::map<FaceKey, std::shared_ptr<FontFace>> cache;
  // Cell and em are separate parts of the key, so a cell height of 13 and an em height of 13 never
  // share a face.
  FaceKey key{file.path, file.index, file.embolden, file.oblique, size.cell, size.em};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<FontFace> face = open_font_face(file, size);
  if (!face) return nullptr;
  // A use count of 1 means that only the map still holds the face. The limit is soft: with 32
  // faces all in use nothing is dropped and the map grows.
  if (cache.size() >= kKeepUnused)
    std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; });
  cache.emplace(key, face);
  return face;
}

void fill_text_metrics(const FontMetrics& m, bool underline, bool strikeout, TEXTMETRICA& tm) {
  tm = TEXTMETRICA{};
  tm.tmHeight = m.height;
  tm.tmAscent = m.ascent;
  tm.tmDescent = m.descent;
  tm.tmInternalLeading = m.internal_leading;
  tm.tmExternalLeading = m.external_leading;
  tm.tmAveCharWidth = m.ave_char_width;
  tm.tmMaxCharWidth = m.max_char_width;
  tm.tmWeight = m.weight;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x1E;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = m.italic ? 0xFF : 0;
  tm.tmUnderlined = underline ? 0xFF : 0;
  tm.tmStruckOut = strikeout ? 0xFF : 0;
  // A proportional sfnt outline face gives 0x07 in the low bits, a fixed-pitch one 0x06, with the
  // family added on top.
  tm.tmPitchAndFamily = static_cast<BYTE>((m.fixed_pitch ? 0 : kTmpfVariablePitch) |
                                          (m.outline_sfnt ? kTmpfVector | kTmpfTrueType : kTmpfVector) | m.family);
  tm.tmCharSet = ANSI_CHARSET;
}

std::unique_ptr<GdiObject> make_stock_font(int id) {
  // Other ids must stop here, because stock_logfont would give them a 16-pixel variable-pitch
  // font.
  switch (id) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: break;
    default: return nullptr;
  }
  LOGFONTA lf = stock_logfont(id);
  std::shared_ptr<FontFace> face = open_font(lf);
  if (!face) return nullptr;
  return std::make_unique<GdiObject>(GdiObject{Font{lf, std::move(face)}, true, 0});
}

}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" {

// lfHeight > 0 is the cell height and comes out exactly; < 0 is the em height; 0 is the
// stock font's cell height. A family that is not installed gets fontconfig's substitute.
HFONT WINAPI CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) return nullptr;
  std::shared_ptr<FontFace> face = open_font(*font);
  if (!face) return nullptr;
  return static_cast<HFONT>(add_object(GdiObject{Font{*font, std::move(face)}, false, 0}));
}

BOOL WINAPI GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  DeviceContext* d = find_dc(dc);
  if (!d || !metrics || !d->face) return FALSE;
  fill_text_metrics(d->face->metrics(), d->underline, d->strikeout, *metrics);
  return TRUE;
}

}  // extern "C"
