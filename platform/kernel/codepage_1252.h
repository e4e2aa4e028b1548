// Windows-1252 and UTF-16: the code page of the layer's single-byte names and texts. The
// five bytes it leaves undefined stand for the control characters of their own value,
// as on the platform, so every byte has a character and every name survives the round trip.
#pragma once

#include <optional>

#include "platform/win32.h"

namespace platform::kernel {

WCHAR unicode_of_1252(unsigned char byte);
// The byte that stands for the character; none when the code page has none.
std::optional<unsigned char> byte_of_1252(WCHAR c);

}  // namespace platform::kernel
