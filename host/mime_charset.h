// Text in a declared character set turned into Windows-1252, the store's, where that
// loses nothing. The C library's iconv knows the character sets; the common ones
// (UTF-8, US-ASCII, ISO-8859-1, Windows-1252) are converted here directly, with the
// same results, so that most mail needs no conversion module loaded.
#pragma once

#include <string>
#include <string_view>

namespace xrhost::mime {

// A charset name as a message declares it, usable as iconv's: letters, digits and
// "-_.:+", at most 40 of them. Anything else (iconv's "//" options above all, which
// would make a conversion drop or replace characters) is no charset.
bool usable_charset_name(std::string_view name);

// The bytes, text in `charset`, as Windows-1252: true only when every byte sequence is
// valid in that charset and every character it stands for has a place in Windows-1252
// (whose five unassigned bytes hold none). Line ends are left as they are.
bool to_windows_1252(std::string_view charset, std::string_view bytes, std::string* out);

// Whether `charset` names Windows-1252 itself.
bool is_windows_1252(std::string_view charset);

}  // namespace xrhost::mime
