// Font enumeration: one callback per installed scalable family that covers Latin text,
// sorted by name, each with a LOGFONTA and the metrics of its regular face.
#include <cstring>
#include <string_view>

#include "gdi/font_library.h"
#include "gdi/font_match.h"
#include "gdi/fonts.h"
#include "gdi/gdi_objects.h"

using namespace platform::gdi;

namespace {

// Values the platform reports for outline fonts in an enumeration.
constexpr BYTE kOutStrokePrecision = 3;
constexpr BYTE kClipStrokePrecision = 2;
constexpr BYTE kDraftQuality = 1;
constexpr DWORD kNtmRegular = 0x40;
constexpr DWORD kNtmItalic = 0x01;
constexpr DWORD kNtmBold = 0x20;

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

void copy_name(BYTE* out, size_t size, std::string_view name) {
  size_t n = std::min(name.size(), size - 1);
  std::memcpy(out, name.data(), n);
  out[n] = 0;
}

// Fills the records of one family; false when its face cannot be opened.
bool describe(const FamilyEntry& family, ENUMLOGFONTEXA& elf, NEWTEXTMETRICA& ntm) {
  std::shared_ptr<FontFace> face = open_font_face(family.file, FaceSize{kStockCellHeight, 0});
  if (!face) return false;
  const FontMetrics& m = face->metrics();
  elf = ENUMLOGFONTEXA{};
  LOGFONTA& lf = elf.elfLogFont;
  lf.lfHeight = m.height;
  lf.lfWeight = m.weight;
  lf.lfItalic = m.italic ? 0xFF : 0;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = kOutStrokePrecision;
  lf.lfClipPrecision = kClipStrokePrecision;
  lf.lfQuality = kDraftQuality;
  lf.lfPitchAndFamily = static_cast<BYTE>((m.fixed_pitch ? FIXED_PITCH : VARIABLE_PITCH) | m.family);
  copy_name(reinterpret_cast<BYTE*>(lf.lfFaceName), LF_FACESIZE, family.name);
  copy_name(elf.elfFullName, LF_FULLFACESIZE, family.name);
  copy_name(elf.elfStyle, LF_FACESIZE, family.style);
  copy_name(elf.elfScript, LF_FACESIZE, "Western");

  ntm = NEWTEXTMETRICA{};
  fill_text_metrics(m, false, false, ntm.tm);
  ntm.ntmFlags = (m.italic ? kNtmItalic : 0) | (m.weight >= FW_BOLD ? kNtmBold : 0);
  if (ntm.ntmFlags == 0) ntm.ntmFlags = kNtmRegular;
  ntm.ntmSizeEM = static_cast<UINT>(m.units_per_em);
  ntm.ntmCellHeight = static_cast<UINT>(m.design_cell);
  ntm.ntmAvgWidth = static_cast<UINT>(m.design_ave_width);
  return true;
}

// Calls `proc` per family (only `only` when it is not empty) until it answers 0; returns
// its last answer, 1 when it was never called.
int enumerate(HDC dc, std::string_view only, FONTENUMPROCA proc, LPARAM lParam) {
  if (!proc || !find_dc(dc)) return 0;
  int result = 1;
  for (const FamilyEntry& family : list_families()) {
    if (!only.empty() && !same_name(only, family.name)) continue;
    ENUMLOGFONTEXA elf;
    NEWTEXTMETRICA ntm;
    if (!describe(family, elf, ntm)) continue;
    result = proc(&elf.elfLogFont, &ntm.tm, TRUETYPE_FONTTYPE, lParam);
    if (result == 0 || !only.empty()) break;
  }
  return result;
}

}  // namespace

extern "C" {

// The records passed are the extended ones (ENUMLOGFONTEXA, NEWTEXTMETRICA); the
// callback sees their first parts. Character sets other than ANSI and "any" have no fonts.
int WINAPI EnumFontFamiliesExA(HDC dc, LOGFONTA* font, FONTENUMPROCA proc, LPARAM lParam, DWORD) {
  if (!font) return 0;
  if (font->lfCharSet != DEFAULT_CHARSET && font->lfCharSet != ANSI_CHARSET) return 1;
  return enumerate(dc, std::string_view(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE)), proc, lParam);
}

int WINAPI EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam) {
  return enumerate(dc, family ? std::string_view(family, strnlen(family, LF_FACESIZE)) : std::string_view(), proc,
                   lParam);
}

}  // extern "C"
