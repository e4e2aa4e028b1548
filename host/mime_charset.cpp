// Conversion into Windows-1252: UTF-8, US-ASCII, ISO-8859-1 and Windows-1252 directly,
// every other charset through iconv into UTF-8 first.
#include "mime_charset.h"

#include <errno.h>
#include <iconv.h>

#include <array>
#include <cstring>

#include "mime_message.h"

namespace xrhost::mime {
namespace {

enum class Direct { none, utf8, ascii, latin1, cp1252 };

Direct direct_charset(std::string_view name) {
  std::string lower = lower_text(name);
  if (lower == "utf-8" || lower == "utf8") return Direct::utf8;
  if (lower == "us-ascii" || lower == "ascii") return Direct::ascii;
  if (lower == "iso-8859-1" || lower == "iso8859-1" || lower == "iso_8859-1" || lower == "latin1")
    return Direct::latin1;
  if (lower == "windows-1252" || lower == "cp1252") return Direct::cp1252;
  return Direct::none;
}

// The characters of Windows-1252's bytes 0x80 to 0x9F; 0 where the byte is unassigned.
constexpr std::array<char32_t, 32> kHighBlock = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Windows-1252 byte of a character, or -1 when it has none.
int cp1252_byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (size_t i = 0; i < kHighBlock.size(); ++i)
    if (kHighBlock[i] == c && c != 0) return static_cast<int>(0x80 + i);
  return -1;
}

// One UTF-8 sequence at `at`: its character, or false for an ill-formed one (overlong,
// a surrogate, beyond U+10FFFF, cut short).
bool next_utf8(std::string_view s, size_t* at, char32_t* c) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(*at);
  int length;
  char32_t value, minimum;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F, minimum = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F, minimum = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07, minimum = 0x10000;
  else return false;
  if (*at + length > s.size()) return false;
  for (int k = 1; k < length; ++k) {
    unsigned char next = byte(*at + k);
    if ((next & 0xC0) != 0x80) return false;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  *at += length;
  *c = value;
  return true;
}

bool from_utf8(std::string_view bytes, std::string* out) {
  out->clear();
  out->reserve(bytes.size());
  size_t at = 0;
  while (at < bytes.size()) {
    size_t ascii = at;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    out->append(bytes.data() + at, ascii - at);
    at = ascii;
    if (at == bytes.size()) break;
    char32_t c;
    if (!next_utf8(bytes, &at, &c)) return false;
    int b = cp1252_byte(c);
    if (b < 0) return false;
    *out += static_cast<char>(b);
  }
  return true;
}

// US-ASCII, ISO-8859-1 or Windows-1252: the bytes stay as they are when each stands for
// a character that Windows-1252 holds.
bool from_single_byte(std::string_view bytes, Direct charset, std::string* out) {
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80) continue;
    if (charset == Direct::ascii) return false;
    if (b < 0xA0 && (charset == Direct::latin1 || kHighBlock[b - 0x80] == 0)) return false;
  }
  out->assign(bytes);
  return true;
}

// A charset that only iconv knows, turned into UTF-8 there and into Windows-1252 here:
// iconv drops some characters (the Unicode tags) silently when the target lacks them,
// and UTF-8 lacks none.
class ToUtf8 {
 public:
  explicit ToUtf8(const std::string& charset) : m_cd(iconv_open("UTF-8", charset.c_str())) {}
  ~ToUtf8() {
    if (ok()) iconv_close(m_cd);
  }
  ToUtf8(const ToUtf8&) = delete;
  ToUtf8& operator=(const ToUtf8&) = delete;
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // False for an invalid or cut-short sequence, or a conversion iconv could make only
  // irreversibly.
  bool convert(std::string_view bytes, std::string* out) {
    out->assign(bytes.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t in_left = bytes.size();
    size_t produced = 0;
    for (bool flushing = false;;) {
      char* target = out->data() + produced;
      size_t out_left = out->size() - produced;
      size_t result = flushing ? iconv(m_cd, nullptr, nullptr, &target, &out_left)
                               : iconv(m_cd, &in, &in_left, &target, &out_left);
      produced = out->size() - out_left;
      if (result == static_cast<size_t>(-1)) {
        if (errno != E2BIG) return false;
        out->resize(out->size() * 2);
        continue;
      }
      if (result != 0) return false;
      if (flushing) break;
      flushing = true;
    }
    out->resize(produced);
    return true;
  }

 private:
  iconv_t m_cd;
};

}  // namespace

bool usable_charset_name(std::string_view name) {
  if (name.empty() || name.size() > 40) return false;
  for (char c : name) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letter && !std::strchr("-_.:+", c)) return false;
  }
  return true;
}

bool is_windows_1252(std::string_view charset) { return direct_charset(charset) == Direct::cp1252; }

bool to_windows_1252(std::string_view charset, std::string_view bytes, std::string* out) {
  if (!usable_charset_name(charset)) return false;
  switch (Direct direct = direct_charset(charset)) {
    case Direct::utf8: return from_utf8(bytes, out);
    case Direct::none: break;
    default: return from_single_byte(bytes, direct, out);
  }
  ToUtf8 converter{std::string(charset)};
  std::string text;
  return converter.ok() && converter.convert(bytes, &text) && from_utf8(text, out);
}

}  // namespace xrhost::mime
