// A message's MIME structure as byte ranges of its text: the header fields and body of
// every part, and the parts of every multipart. Nothing is copied or decoded here; what
// cannot be read without guessing is marked so, and callers leave it as it came.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace xrhost::mime {

// Lines end at a line feed; a CR before it belongs to the line end.
struct Field {
  size_t begin = 0;  // the first byte of its name
  size_t colon = 0;  // the colon after the name
  size_t end = 0;    // after the line end of its last (continuation) line, or the text's end
};

struct Parameter {
  std::string name;   // lower case
  std::string value;  // quotes and escapes removed
  std::string raw;    // as written: name=value with the value's quotes
};

struct ContentType {
  std::string type = "text";  // lower case
  std::string subtype = "plain";
  std::vector<Parameter> parameters;  // in the order written
  bool declared = false;              // a Content-Type field was there
  bool readable = true;               // false: several fields, or one that cannot be read for sure

  const Parameter* find(std::string_view name) const;
  // A parameter of that name in the extended form ("name*", "name*0*"), which some
  // readers join and others ignore.
  bool has_extended(std::string_view name) const;
};

struct Part {
  size_t begin = 0, end = 0;  // the whole part
  size_t header_end = 0;      // where the empty line after the header begins (end when there is none)
  size_t body_begin = 0;      // after that empty line (end when there is none)
  // Every header line is a field or a continuation of one, up to an empty line or the
  // end. Anything else is read differently by different readers.
  bool header_clean = true;
  std::vector<Field> fields;
  ContentType content_type;
  std::string boundary;  // a multipart whose parts were found: its boundary
  std::vector<Part> parts;
};

// Multiparts nested deeper than this are read as one opaque part.
constexpr int kMaxDepth = 40;
// So is a multipart whose parts would make the message's count of parts greater than
// this: each part read costs a few hundred bytes, and a message of millions of empty parts
// would otherwise take gigabytes to convert.
constexpr size_t kMaxParts = 10000;

Part parse_message(std::string_view text);

// ASCII letters compared without regard to case.
bool same_text(std::string_view a, std::string_view b);
bool starts_with_text(std::string_view text, std::string_view prefix);
std::string lower_text(std::string_view text);

std::string_view field_name(std::string_view text, const Field& field);
// What follows the colon up to the field's last line end, folds included.
std::string_view field_value(std::string_view text, const Field& field);
// The value with the line ends of its folds removed (the blank after each stays).
std::string unfold(std::string_view value);
// The first field of that name and how many there are.
const Field* find_field(std::string_view text, const Part& part, std::string_view name, int* count);

// A Content-Type value read strictly: type "/" subtype, then "; name=value" parameters
// with token or quoted-string values. Comments, non-ASCII bytes, unquoted special
// characters and repeated parameters make it unreadable, as readers disagree on them.
ContentType read_content_type(std::string_view unfolded_value);

bool is_token_char(unsigned char c);

}  // namespace xrhost::mime
