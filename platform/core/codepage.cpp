// Windows-1252 to Unicode and back, with the code page's own table for 0x80-0x9F.
#include "core/codepage.h"

#include <array>

namespace platform {
namespace {

// 0x80-0x9F; 0 marks the bytes the code page leaves undefined.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes are the longest form needed here: the caller passes characters of the code page,
// which all lie below U+10000. U+20AC becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 character at `i`, advancing it; none on a malformed sequence.
std::optional<char32_t> next_utf8(std::string_view s, size_t& i) {
  auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8 || i + extra > s.size()) return std::nullopt;
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // `i` moves with each byte read, so after a failure it stands past the offending byte;
    // utf8_to_cp1252 gives up there and does not resume.
    auto b = static_cast<unsigned char>(s[i++]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  return c;
}

std::optional<BYTE> unicode_to_cp1252(char32_t c) {
  // Control characters and 0x7F find no match and give none, just as cp1252_to_unicode gives 0 for
  // them.
  if (c >= 0x20 && c < 0x7F) return static_cast<BYTE>(c);
  if (c >= 0xA0 && c <= 0xFF) return static_cast<BYTE>(c);
  // The position in the table is the byte's distance from 0x80: U+201C stands at 19 and gives
  // 0x93. The zero test keeps U+0000 from matching an undefined entry.
  for (size_t k = 0; k < kHighControls.size(); ++k)
    if (kHighControls[k] != 0 && kHighControls[k] == c) return static_cast<BYTE>(0x80 + k);
  return std::nullopt;
}

}  // namespace

char32_t cp1252_to_unicode(BYTE byte) {
  if (byte < 0x20 || byte == 0x7F) return 0;
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

std::string cp1252_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    char32_t c = cp1252_to_unicode(static_cast<BYTE>(ch));
    // Bytes without a mapping leave no trace in the result, tabs and line ends included.
    if (c != 0) append_utf8(out, c);
  }
  return out;
}

// All or nothing: one malformed sequence, unmappable character or control character, even a tab,
// gives none. Empty text gives an empty string, not none.
std::optional<std::string> utf8_to_cp1252(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    std::optional<char32_t> c = next_utf8(text, i);
    if (!c) return std::nullopt;
    std::optional<BYTE> b = unicode_to_cp1252(*c);
    if (!b) return std::nullopt;
    out += static_cast<char>(*b);
  }
  return out;
}

}  // namespace platform
