// Internet mail in the store's character set: the text parts and the header fields a
// reader is shown, turned into Windows-1252 wherever that loses nothing.
#pragma once

#include <string>
#include <string_view>

namespace xrhost {

// The message, in the store's line form (CR LF), with
// - every inline text part (text/*, not a file: no disposition other than "inline", no
//   file name) whose charset is known and whose transfer encoding (quoted-printable,
//   base64, 7bit, 8bit, binary) decodes strictly, written as Windows-1252 with CR LF line
//   ends: its Content-Type keeps its type and parameters with charset=windows-1252, its
//   Content-Transfer-Encoding becomes 8bit (binary when a line is longer than 998 bytes);
// - the encoded words of the header fields of the message, of its multiparts and of
//   those text parts decoded into Windows-1252 (see mime_header_words.h).
// A part or a field that holds a character Windows-1252 lacks, a charset that is not
// known, or bytes that do not decode, stays exactly as it came, and so does everything
// else: other parts byte for byte, boundaries, preamble and epilogue, the parts of a
// signed or encrypted multipart, any part whose header or structure is not clean.
std::string to_store_charset(std::string_view message);

}  // namespace xrhost
