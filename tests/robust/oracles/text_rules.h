// TextToNumber and ResolvePath worked out a second way, on std::string, to hold the
// routines against.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace oracle {

// Blanks, then a sign and decimal digits within +-2147483647, or "$" and at most 32 bits
// of hexadecimal digits; 0 for anything else.
int32_t ExpectedNumber(std::string_view text);
// The value on the base, a complete value alone, a closing separator on request; all of
// it cut at 255 characters.
std::string ExpectedPath(std::string_view base, std::string_view value, bool closingSeparator);

}  // namespace oracle
