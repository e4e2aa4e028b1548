// The converter into the store's character set on arbitrary messages: it never fails,
// loses no part and changes nothing but what it converts. The stored form has the same
// parts in the same order with the same types and boundaries; preambles, delimiters and
// epilogues are byte for byte the same; every part is either as it came or a text part
// now Windows-1252 8bit (binary) that was a text part; and converting again changes
// nothing.
#include <string>

#include "mime_message.h"
#include "mime_store_charset.h"
#include "support/scratch.h"

namespace {

using namespace xrhost::mime;

std::string_view slice(std::string_view text, size_t begin, size_t end) { return text.substr(begin, end - begin); }

bool converted_text_part(std::string_view text, const Part& part) {
  const Parameter* charset = part.content_type.find("charset");
  int count = 0;
  const Field* encoding = find_field(text, part, "content-transfer-encoding", &count);
  if (!charset || charset->value != "windows-1252" || count != 1) return false;
  std::string value = unfold(field_value(text, *encoding));
  return value == " 8bit" || value == " binary";
}

// The field names other than Content-Type and Content-Transfer-Encoding, which a
// converted part may have gained.
std::string other_names(std::string_view text, const Part& part) {
  std::string names;
  for (const Field& field : part.fields) {
    std::string_view name = field_name(text, field);
    if (same_text(name, "content-type") || same_text(name, "content-transfer-encoding")) continue;
    names += std::string(name) + "\n";
  }
  return names;
}

void check_same_part(std::string_view in, const Part& a, std::string_view out, const Part& b, std::string_view message) {
  xrfuzz::check(a.header_clean == b.header_clean, "header cleanness changed", message);
  xrfuzz::check(a.content_type.type == b.content_type.type && a.content_type.subtype == b.content_type.subtype,
                "a part's type changed", message);
  xrfuzz::check(a.boundary == b.boundary, "a boundary changed", message);
  xrfuzz::check(a.parts.size() == b.parts.size(), "a part was lost or made", message);
  xrfuzz::check(other_names(in, a) == other_names(out, b), "header fields lost, made or moved", message);
  if (!a.boundary.empty()) {
    // Preamble, delimiter lines and epilogue: what lies between the parts.
    size_t at_a = a.body_begin, at_b = b.body_begin;
    for (size_t i = 0; i < a.parts.size(); ++i) {
      xrfuzz::check(slice(in, at_a, a.parts[i].begin) == slice(out, at_b, b.parts[i].begin),
                    "bytes between parts changed", message);
      check_same_part(in, a.parts[i], out, b.parts[i], message);
      at_a = a.parts[i].end;
      at_b = b.parts[i].end;
    }
    xrfuzz::check(slice(in, at_a, a.end) == slice(out, at_b, b.end), "an epilogue changed", message);
    return;
  }
  std::string_view body_a = slice(in, a.body_begin, a.end), body_b = slice(out, b.body_begin, b.end);
  if (body_a == body_b) return;
  xrfuzz::check(a.content_type.type == "text" && converted_text_part(out, b),
                "a body changed that is not a converted text part", message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view message = xrfuzz::as_text(data, size);
  std::string stored = xrhost::to_store_charset(message);
  Part before = parse_message(message), after = parse_message(stored);
  check_same_part(message, before, stored, after, message);
  xrfuzz::check(xrhost::to_store_charset(stored) == stored, "converting again changed the message", message);
  return 0;
}
