// Windows-1252, the single-byte code page of every text in the layer, and its mapping to
// Unicode (glyphs, keys, file names, the clipboard) and to and from UTF-8 (font names,
// window titles, account names, other programs' text). The one table of the layer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win32.h"

namespace platform {

// The Unicode character a byte stands for; 0 for control characters and the five bytes
// the code page leaves undefined, which are drawn as the font's missing-glyph shape.
char32_t cp1252_to_unicode(BYTE byte);
// The character a byte stands for in a conversion, as the platform converts: control
// characters as themselves, the five undefined bytes as the C1 controls of their number,
// so every byte has a character and survives the round trip.
char32_t cp1252_character(BYTE byte);
// The byte that stands for the character in that conversion; none when the code page has
// none.
std::optional<BYTE> cp1252_byte(char32_t c);

std::string cp1252_to_utf8(std::string_view text);
// None when the text is not valid UTF-8 or holds a character the code page lacks (or one
// of its controls).
std::optional<std::string> utf8_to_cp1252(std::string_view text);

// UTF-8 one character at a time: appended, and read at `i`, advancing past it; none for a
// malformed sequence (an overlong form, a surrogate's range beyond U+10FFFF, a cut one),
// when one byte is passed over.
void append_utf8(std::string& out, char32_t c);
std::optional<char32_t> next_utf8(std::string_view s, size_t& i);

}  // namespace platform
