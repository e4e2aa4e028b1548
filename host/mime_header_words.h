// Encoded words ("=?charset?Q?...?=", "=?charset?B?...?=") in header fields, decoded into
// Windows-1252 where that loses nothing and leaves the field meaning what it meant.
#pragma once

#include <string>
#include <string_view>

namespace xrhost::mime {

enum class FieldKind {
  structured,    // identifiers, dates, paths, MIME parameters: never decoded
  address,       // address lists: encoded words in display names and comments
  unstructured,  // Subject and every other field of free text
};
FieldKind field_kind(std::string_view name);

// The encoded word that starts at `at` (a language after "*" in its charset allowed):
// where it ends and its text in Windows-1252. False when it is not one, does not decode
// strictly, or holds a character that Windows-1252 lacks.
bool decode_encoded_word(std::string_view text, size_t at, size_t* end, std::string* decoded);

// The unfolded value of a field (what follows its colon) with its encoded words decoded.
// False, and the field stays as it came, when it holds none, when any "=?" in it is not
// an encoded word where one may stand (a whole blank-separated word of free text; a word
// of a display name before "<" or ":"; a word of a comment), when any does not decode,
// or when the result would hold a control character or read as an encoded word again.
// Blanks between two encoded words go; a display name that needs quotes gets them.
bool decode_field_value(FieldKind kind, std::string_view unfolded, std::string* out);

// name ":" value and a CR LF; a line longer than 998 bytes is folded before blanks
// (outside quotes and comments in address fields) into lines of about 78. False when
// some line stays longer than 998 bytes.
bool write_field(std::string_view name, std::string_view value, FieldKind kind, std::string* out);

}  // namespace xrhost::mime
