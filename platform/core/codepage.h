// Windows-1252, the single-byte code page of every text in the layer, and its mapping to
// Unicode (glyphs, keys) and to and from UTF-8 (font names, window titles, account names).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win32.h"

namespace platform {

// The Unicode character a byte stands for; 0 for control characters and the five bytes
// the code page leaves undefined, which are drawn as the font's missing-glyph shape.
char32_t cp1252_to_unicode(BYTE byte);

std::string cp1252_to_utf8(std::string_view text);
// None when the text is not valid UTF-8 or holds a character the code page lacks.
std::optional<std::string> utf8_to_cp1252(std::string_view text);

}  // namespace platform
