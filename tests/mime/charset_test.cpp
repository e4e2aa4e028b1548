// Conversion into Windows-1252: the direct conversions of the common charsets give
// exactly what the C library's iconv gives, for every character and every byte; other
// charsets go through iconv; names that would change what iconv does are refused.
#include <errno.h>
#include <iconv.h>

#include <gtest/gtest.h>

#include <string>

#include "mime_charset.h"

namespace {

using xrhost::mime::to_windows_1252;

// iconv's own answer, or "refused".
std::string by_iconv(const char* from, std::string_view bytes) {
  iconv_t cd = iconv_open("WINDOWS-1252", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "no such charset";
  std::string out(bytes.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size(), out_left = out.size();
  char* target = out.data();
  size_t result = iconv(cd, &in, &in_left, &target, &out_left);
  if (result != static_cast<size_t>(-1)) result = iconv(cd, nullptr, nullptr, &target, &out_left);
  iconv_close(cd);
  if (result != 0) return "refused";
  out.resize(out.size() - out_left);
  return out;
}

std::string ours(const char* charset, std::string_view bytes) {
  std::string out;
  return to_windows_1252(charset, bytes, &out) ? out : "refused";
}

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

TEST(Charset, Utf8AgreesWithIconvForEveryCharacter) {
  int held = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string bytes = "a" + utf8(c) + "z";
    // iconv drops the Unicode tag characters without a word; dropped is lost.
    bool tag = c >= 0xE0000 && c <= 0xE007F;
    std::string expected = tag ? "refused" : by_iconv("UTF-8", bytes);
    ASSERT_EQ(ours("UTF-8", bytes), expected) << "U+" << std::hex << static_cast<unsigned>(c);
    if (expected != "refused") ++held;
  }
  EXPECT_EQ(held, 128 + 27 + 96);  // ASCII, the 27 characters of 0x80..0x9F, 0xA0..0xFF
}

TEST(Charset, IllFormedUtf8IsRefusedAsIconvRefusesIt) {
  const char* sequences[] = {"\xC0\x80", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                             "\x80", "\xC3\xA4\xBC", "\xE0\x80\xA4", "\xF0\x80\x80\xA4", "\xFF"};
  for (const char* s : sequences) {
    EXPECT_EQ(by_iconv("UTF-8", s), "refused") << s;
    EXPECT_EQ(ours("utf-8", s), "refused") << s;
  }
}

TEST(Charset, SingleByteCharsetsAgreeWithIconvForEveryByte) {
  for (const char* charset : {"US-ASCII", "ISO-8859-1", "WINDOWS-1252"}) {
    for (int b = 0; b < 256; ++b) {
      std::string byte(1, static_cast<char>(b));
      EXPECT_EQ(ours(charset, byte), by_iconv(charset, byte)) << charset << " byte " << b;
    }
  }
}

TEST(Charset, OtherCharsetsGoThroughIconv) {
  struct Case {
    const char* charset;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"iso-8859-15", "\xA4 5", "\x80 5"},                       // the euro sign
      {"ISO-8859-15", "\xBC", "\x8C"},                           // OE
      {"koi8-r", "plain text", "plain text"},
      {"koi8-r", "\xF0\xD2\xC9\xD7\xC5\xD4", "refused"},         // Cyrillic has no place
      {"utf-16le", std::string("H\0\xE4\0", 4), "H\xE4"},
      {"UTF-7", "Gr+APwA3w-e", "Gr\xFC\xDF" "e"},
      {"iso-2022-jp", "only ASCII", "only ASCII"},
      {"x-no-such-charset", "text", "refused"},
      {"utf-16be", std::string("\xDB\x40\xDC\x01", 4), "refused"},  // a tag character, which iconv would drop
      {"utf-16le", std::string("H\0\xE4", 3), "refused"},        // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(ours(c.charset, c.bytes), c.expected) << c.charset;
}

TEST(Charset, NamesThatWouldChangeTheConversionAreRefused) {
  // iconv takes such names, with options that drop or replace what has no place.
  iconv_t cd = iconv_open("WINDOWS-1252", "UTF-8//IGNORE");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  iconv_close(cd);
  for (const char* name : {"UTF-8//IGNORE", "utf-8//TRANSLIT", "koi8-r//IGNORE", "../utf-8", "", "utf 8",
                           "a-name-longer-than-forty-characters-in-all-x"})
    EXPECT_EQ(ours(name, "a\xE2\x98\x83"), "refused") << name;
}

}  // namespace
