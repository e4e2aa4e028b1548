// The clipboard's text conversions. Windows-1252's five undefined bytes stand for the
// C1 controls of the same number, as the platform converts them.
#include "core/clipboard_text.h"

#include <iconv.h>

#include <array>
#include <optional>

#include "core/codepage.h"

namespace platform::clip {
namespace {

// The code page mapping gives 0 for undefined bytes, and those fall back to their own number: 0x81
// becomes U+0081, while 0x80 becomes U+20AC. Bytes below 0x80 return early because that mapping
// also gives 0 for control characters, line ends among them.
char32_t unicode_of(unsigned char b) {
  if (b < 0x80) return b;
  char32_t u = cp1252_to_unicode(b);
  return u ? u : b;
}

// The Windows-1252 byte of a character; none when the code page lacks it.
std::optional<unsigned char> byte_of(char32_t u) {
  // Built from unicode_of on the first call, so the two directions agree.
  static const std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b) t[b] = unicode_of(static_cast<unsigned char>(b));
    return t;
  }();
  // These ranges have the same numbers in both sets, so only 0x80-0x9F needs the search: U+20AC is
  // found at 0x80 and U+0081 at 0x81, but U+0080 matches no entry and gives none.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<unsigned char>(u);
  for (unsigned b = 0x80; b < 0xA0; ++b)
    if (table[b] == u) return static_cast<unsigned char>(b);
  return std::nullopt;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One character at `i`, advancing past it; none for a malformed sequence (one byte is
// passed over then).
std::optional<char32_t> next_utf8(std::string_view s, size_t& i) {
  auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  // Bytes 0x80-0xBF only continue a character, and 0xC0 and 0xC1 could only begin an overlong
  // form, so none of them counts as a lead. A lead above 0xF4 would pass U+10FFFF.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (extra < 0 || lead > 0xF4 || i + extra > s.size()) return std::nullopt;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three continuation
  // bytes. E2 82 AC starts as 2, grows to 0x82, then to 0x20AC.
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  // `i` passes the continuation bytes only once all have been checked, so a failed sequence
  // resumes right after its lead: E2 82 41 yields none twice, then "A".
  i += extra;
  return c;
}

// Line ends: CR LF out as LF; LF in as CR LF (one that already has its CR keeps it).
template <typename Emit>
void each_out_char(std::string_view cp1252, Emit emit) {
  for (size_t i = 0; i < cp1252.size(); ++i) {
    auto b = static_cast<unsigned char>(cp1252[i]);
    // Only a CR directly before an LF is dropped; a lone CR, or one at the very end, is emitted.
    if (b == '\r' && i + 1 < cp1252.size() && cp1252[i + 1] == '\n') continue;
    emit(unicode_of(b));
  }
}

void append_in_char(std::string& out, char32_t c) {
  if (c == 0) return;
  // The last byte written tells whether the CR is already there: "a\nb" gains one, "a\r\nb" stays
  // as it is.
  if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
  std::optional<unsigned char> b = byte_of(c);
  out += b ? static_cast<char>(*b) : '?';
}

// CP850 against Windows-1252 both ways, built once from the system's converter; without
// one, the upper half maps to "?".
struct OemTables {
  std::array<unsigned char, 256> to_ansi{};
  std::array<unsigned char, 256> to_oem{};
};

const OemTables& oem_tables() {
  static const OemTables tables = [] {
    OemTables t;
    for (unsigned b = 0; b < 256; ++b) {
      t.to_ansi[b] = b < 0x80 ? static_cast<unsigned char>(b) : '?';
      t.to_oem[b] = b < 0x80 ? static_cast<unsigned char>(b) : '?';
    }
    // The explicit byte order keeps a byte order mark out of the result, which has room for four
    // bytes only.
    iconv_t cd = iconv_open("UTF-32LE", "CP850");
    if (cd == reinterpret_cast<iconv_t>(-1)) return t;
    for (unsigned b = 0x80; b < 0x100; ++b) {
      char in = static_cast<char>(b);
      unsigned char out[4] = {};
      char* ip = &in;
      char* op = reinterpret_cast<char*>(out);
      size_t il = 1, ol = sizeof out;
      if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) continue;
      char32_t u = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
      // One pair fills both tables: CP850 0x82 is U+00E9, so to_ansi[0x82] becomes 0xE9 and
      // to_oem[0xE9] becomes 0x82. Box-drawing characters have no Windows-1252 byte and keep their
      // "?".
      if (std::optional<unsigned char> ansi = byte_of(u)) {
        t.to_ansi[b] = *ansi;
        t.to_oem[*ansi] = static_cast<unsigned char>(b);
      }
    }
    iconv_close(cd);
    return t;
  }();
  return tables;
}

}  // namespace

std::string to_utf8_lf(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 8);
  each_out_char(cp1252, [&](char32_t c) { append_utf8(out, c); });
  return out;
}

std::string to_latin1_lf(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  // Compares the Unicode number, not the byte: 0x80 is U+20AC and becomes "?".
  each_out_char(cp1252, [&](char32_t c) { out += c <= 0xFF ? static_cast<char>(c) : '?'; });
  return out;
}

std::string from_utf8_lf(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 16);
  for (size_t i = 0; i < utf8.size();) {
    std::optional<char32_t> c = next_utf8(utf8, i);
    append_in_char(out, c ? *c : U'?');
  }
  return out;
}

std::string from_latin1_lf(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() + latin1.size() / 16);
  for (char ch : latin1) append_in_char(out, static_cast<unsigned char>(ch));
  return out;
}

std::u16string to_utf16(std::string_view cp1252) {
  std::u16string out;
  out.reserve(cp1252.size());
  // One unit per byte is enough, since every character of the code page lies below U+10000. CR LF
  // passes unchanged.
  for (char ch : cp1252) out += static_cast<char16_t>(unicode_of(static_cast<unsigned char>(ch)));
  return out;
}

std::string from_utf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char16_t c = utf16[i];
    // A surrogate pair is one character and yields one "?"; an unpaired surrogate goes on to
    // byte_of, which finds nothing, and yields "?" as well.
    bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000;
    if (pair) {
      ++i;
      out += '?';  // beyond the basic plane: no Windows-1252 character
      continue;
    }
    std::optional<unsigned char> b = byte_of(c);
    out += b ? static_cast<char>(*b) : '?';
  }
  return out;
}

std::string to_oem(std::string_view cp1252) {
  const OemTables& t = oem_tables();
  std::string out(cp1252);
  for (char& ch : out) ch = static_cast<char>(t.to_oem[static_cast<unsigned char>(ch)]);
  return out;
}

std::string from_oem(std::string_view oem) {
  const OemTables& t = oem_tables();
  std::string out(oem);
  for (char& ch : out) ch = static_cast<char>(t.to_ansi[static_cast<unsigned char>(ch)]);
  return out;
}

}  // namespace platform::clip
