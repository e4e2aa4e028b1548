// Undoing the transfer encodings of MIME bodies and encoded words, strictly: input that
// readers would decode differently is refused rather than guessed at.
#pragma once

#include <string>
#include <string_view>

namespace xrhost::mime {

// Quoted-printable: "=" and two hexadecimal digits (either case) is that byte, "=" at a
// line's end (or the text's) joins the lines; every other byte stands for itself. False
// for any other "=".
bool decode_quoted_printable(std::string_view encoded, std::string* out);

// Base64 with its padding; blanks, tabs and line ends between the characters are
// skipped. False for any other character, a missing or misplaced "=", or a last group
// that is not whole.
bool decode_base64(std::string_view encoded, std::string* out);

// The "Q" encoding of encoded words: quoted-printable's "=XX", and "_" for a blank.
bool decode_q(std::string_view encoded, std::string* out);

}  // namespace xrhost::mime
