// Text conversions of the clipboard: Windows-1252 with CR LF line ends inside the layer;
// UTF-8 or Latin-1 with LF line ends for other programs; UTF-16 (CF_UNICODETEXT) and the
// OEM code page 850 (CF_OEMTEXT) made from CF_TEXT and back. The clipboard (user/) and
// the x11 display's selections both convert with them.
#pragma once

#include <string>
#include <string_view>

namespace platform::clip {

// Characters the target cannot hold become "?"; malformed UTF-8 bytes too. NUL bytes
// are dropped on the way in: they would end a CF_TEXT.
std::string to_utf8_lf(std::string_view cp1252);
std::string to_latin1_lf(std::string_view cp1252);
std::string from_utf8_lf(std::string_view utf8);
std::string from_latin1_lf(std::string_view latin1);

std::u16string to_utf16(std::string_view cp1252);
std::string from_utf16(std::u16string_view utf16);
std::string to_oem(std::string_view cp1252);
std::string from_oem(std::string_view oem);

}  // namespace platform::clip
