// Reading a message's MIME structure: header fields, bodies and the parts of multiparts,
// as byte ranges. A line ends at CR LF, CR or LF, as mail readers take it.
#include "mime_message.h"

#include <cstring>

namespace xrhost::mime {
namespace {

// Turns a message into a tree of Part objects that hold offsets into the one text. parse_message
// creates the Reading that all recursive calls share and hands the whole text to read_part, which
// reads the header, then the Content-Type, and passes a multipart it can split to split_parts,
// which calls read_part again for each range found. The Reading carries the boundaries of the
// enclosing multiparts and the number of parts still allowed. Because fields are only offsets, the
// helpers that take a Field or Part need the same text that was parsed.
struct Line {
  size_t begin, content_end, next;
};

// The line that starts at `at`, within [at, limit).
Line line_at(std::string_view text, size_t at, size_t limit) {
  // In "a\r\nb" the line at 0 has content_end 1 and next 3. A CR just before the limit ends the
  // line alone, so next never passes the limit.
  for (size_t i = at; i < limit; ++i) {
    char c = text[i];
    if (c == '\n') return {at, i, i + 1};
    if (c == '\r') return {at, i, (i + 1 < limit && text[i + 1] == '\n') ? i + 2 : i + 1};
  }
  // An unfinished last line gives next equal to limit, which is what ends the callers' loops.
  return {at, limit, limit};
}

// The colon that ends a field name at the start of the line, or npos when the line does
// not begin with one (printable characters other than the colon).
size_t name_colon(std::string_view text, const Line& line) {
  // A colon in first place gives npos, and so does a blank before the colon, as in "Subject : x".
  for (size_t i = line.begin; i < line.content_end; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ':') return i > line.begin ? i : std::string_view::npos;
    if (c < 33 || c > 126) break;
  }
  return std::string_view::npos;
}

void read_header(std::string_view text, Part* part) {
  size_t at = part->begin;
  while (at < part->end) {
    Line line = line_at(text, at, part->end);
    if (line.content_end == line.begin) {
      part->header_end = at;
      part->body_begin = line.next;
      return;
    }
    char first = text[at];
    if (first == ' ' || first == '\t') {
      // A continuation line needs a field to continue; as the first line of a header it makes the
      // header unclean.
      if (part->fields.empty()) break;
      part->fields.back().end = line.next;
    } else {
      size_t colon = name_colon(text, line);
      if (colon == std::string_view::npos) break;
      part->fields.push_back({at, colon, line.next});
    }
    at = line.next;
  }
  // Only the breaks above leave `at` short of the end. A header that runs to the end without an
  // empty line stays clean and has an empty body.
  if (at < part->end) part->header_clean = false;
  part->header_end = part->body_begin = part->end;
}

// A boundary readers agree on: printable ASCII, not ending in a blank (one reader drops
// trailing blanks, another keeps them).
bool usable_boundary(std::string_view boundary) {
  if (boundary.empty() || boundary.size() > 200 || boundary.back() == ' ') return false;
  for (char c : boundary)
    if (c < 32 || c > 126) return false;
  return true;
}

// "--boundary", then "--" for the closing one, then only blanks and tabs.
bool is_delimiter(std::string_view text, const Line& line, std::string_view delimiter, bool* closing) {
  std::string_view content = text.substr(line.begin, line.content_end - line.begin);
  // With the delimiter "--ab", the line "--ab-- " closes the multipart, while "--abc" is no
  // delimiter because "c" is left over. `closing` may already be set when the result is false, so
  // it counts only after true.
  if (!content.starts_with(delimiter)) return false;
  std::string_view rest = content.substr(delimiter.size());
  *closing = rest.starts_with("--");
  if (*closing) rest.remove_prefix(2);
  for (char c : rest)
    if (c != ' ' && c != '\t') return false;
  return true;
}

// What reading one message keeps track of across its multiparts.
struct Reading {
  std::vector<std::string_view> boundaries;  // of the multiparts around the part being read
  size_t parts_left = kMaxParts;
};

Part read_part(std::string_view text, size_t begin, size_t end, bool digest_child, int depth, Reading* reading);

// The line end before a delimiter line belongs to the delimiter, not to the part before it.
size_t cut_before(std::string_view text, size_t line_begin, size_t lower) {
  // A delimiter line right at the start of a part gives an empty range. Otherwise the cut steps
  // back over one line end: for "x\r\n--b" with the line at 3 it goes to 2, then to 1. It never
  // goes below `lower`.
  if (line_begin <= lower) return lower;
  size_t cut = line_begin - 1;
  if (text[cut] == '\n' && cut > lower && text[cut - 1] == '\r') --cut;
  return cut;
}

// Collects all ranges before reading any part, so that a multipart with too many parts is given up
// while its parts are still empty and the shared count is untouched.
void split_parts(std::string_view text, Part* part, int depth, Reading* reading) {
  std::string delimiter = "--" + part->boundary;
  bool digest = part->content_type.subtype == "digest";
  bool open = false;
  size_t part_begin = 0;
  std::vector<std::pair<size_t, size_t>> ranges;
  // False when the part would be one more than the message may have: the multipart is
  // then read as one opaque part.
  auto add = [&](size_t end) {
    if (ranges.size() == reading->parts_left) return false;
    ranges.emplace_back(part_begin, end);
    return true;
  };
  size_t at = part->body_begin;
  while (at < part->end) {
    Line line = line_at(text, at, part->end);
    bool closing = false;
    if (text[at] == '-' && is_delimiter(text, line, delimiter, &closing)) {
      // The first delimiter finds `open` false, so the preamble before it becomes no part.
      if (open && !add(cut_before(text, line.begin, part_begin))) return part->boundary.clear();
      open = !closing;
      part_begin = line.next;
      // Whatever follows the closing delimiter is epilogue and is not searched for parts.
      if (closing) break;
    }
    at = line.next;
  }
  // Without a closing delimiter the last part runs to the end of the multipart.
  if (open && !add(part->end)) return part->boundary.clear();
  // Taken off before the children are read, so nested multiparts share what is left: three parts
  // here leave 9997 of 10000 for everything read afterwards.
  reading->parts_left -= ranges.size();
  // This view points into part->boundary, which must stay unchanged until the pop_back below.
  reading->boundaries.push_back(part->boundary);
  part->parts.reserve(ranges.size());
  for (auto [b, e] : ranges) part->parts.push_back(read_part(text, b, e, digest, depth + 1, reading));
  reading->boundaries.pop_back();
}

Part read_part(std::string_view text, size_t begin, size_t end, bool digest_child, int depth, Reading* reading) {
  Part part;
  part.begin = begin;
  part.end = end;
  read_header(text, &part);
  // A part of a digest defaults to message/rfc822 instead of text/plain; a single Content-Type
  // field of its own replaces this below.
  if (digest_child) {
    part.content_type.type = "message";
    part.content_type.subtype = "rfc822";
  }
  if (!part.header_clean) {
    part.content_type.readable = false;
    return part;
  }
  int count = 0;
  const Field* field = find_field(text, part, "content-type", &count);
  if (count > 1) part.content_type.readable = false;
  if (count == 1) part.content_type = read_content_type(unfold(field_value(text, *field)));
  const ContentType& type = part.content_type;
  // A part returned from here on without a boundary is opaque: its body stays one range, and its
  // parts stay empty.
  if (type.type != "multipart" || !type.readable || depth >= kMaxDepth) return part;
  const Parameter* boundary = type.find("boundary");
  if (!boundary || type.has_extended("boundary") || !usable_boundary(boundary->value)) return part;
  // A boundary already used by an enclosing multipart could not tell the inner delimiter lines
  // from the outer ones, so such a part is not split.
  for (std::string_view outer : reading->boundaries)
    if (outer == boundary->value) return part;
  // A boundary that is not empty is the sign that the part was split; split_parts clears it again
  // when it gives up.
  part.boundary = boundary->value;
  split_parts(text, &part, depth, reading);
  return part;
}

// Works on ASCII alone, whatever the locale, and leaves bytes from 0x80 up as they are.
char lower_char(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Compares exactly against names stored in lower case, so `name` must be lower case too. The
// pointer holds only while `parameters` is unchanged.
const Parameter* ContentType::find(std::string_view name) const {
  for (const Parameter& parameter : parameters)
    if (parameter.name == name) return &parameter;
  return nullptr;
}

bool ContentType::has_extended(std::string_view name) const {
  // The size test comes first so that the index after the prefix is valid. For "name", "name*0*"
  // matches and "names" does not.
  for (const Parameter& parameter : parameters)
    if (parameter.name.size() > name.size() && parameter.name.starts_with(name) && parameter.name[name.size()] == '*')
      return true;
  return false;
}

Part parse_message(std::string_view text) {
  Reading reading;
  return read_part(text, 0, text.size(), false, 0, &reading);
}

bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower_char(a[i]) != lower_char(b[i])) return false;
  return true;
}

bool starts_with_text(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && same_text(text.substr(0, prefix.size()), prefix);
}

std::string lower_text(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = lower_char(c);
  return lower;
}

std::string_view field_name(std::string_view text, const Field& field) {
  return text.substr(field.begin, field.colon - field.begin);
}

std::string_view field_value(std::string_view text, const Field& field) {
  // For "A: b\r\n" the end moves from 6 to 4 and the value is " b", its leading blank kept. The
  // tests against the colon stop an empty value from running backwards.
  size_t end = field.end;
  if (end > field.colon + 1 && text[end - 1] == '\n') --end;
  if (end > field.colon + 1 && text[end - 1] == '\r') --end;
  return text.substr(field.colon + 1, end - field.colon - 1);
}

std::string unfold(std::string_view value) {
  std::string unfolded;
  unfolded.reserve(value.size());
  for (char c : value)
    if (c != '\r' && c != '\n') unfolded += c;
  return unfolded;
}

const Field* find_field(std::string_view text, const Part& part, std::string_view name, int* count) {
  const Field* first = nullptr;
  *count = 0;
  // Goes on after the first match because callers treat a repeated field differently from a single
  // one. The result is null when the count is 0.
  for (const Field& field : part.fields) {
    if (!same_text(field_name(text, field), name)) continue;
    if (!first) first = &field;
    ++*count;
  }
  return first;
}

bool is_token_char(unsigned char c) {
  // strchr would also find the string's terminating zero, but c > 32 has ruled that out first.
  return c > 32 && c < 127 && !std::strchr("()<>@,;:\\\"/[]?=", c);
}

// One cursor, `i`, is shared by the two lambdas and the loop. Each failure returns `unreadable`,
// so nothing half read reaches the caller.
ContentType read_content_type(std::string_view v) {
  ContentType unreadable;
  unreadable.declared = true;
  unreadable.readable = false;
  size_t i = 0;
  auto skip_blanks = [&] {
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  };
  auto token = [&](std::string* out) {
    size_t start = i;
    while (i < v.size() && is_token_char(static_cast<unsigned char>(v[i]))) ++i;
    *out = v.substr(start, i - start);
    return i > start;
  };
  ContentType type;
  type.declared = true;
  skip_blanks();
  if (!token(&type.type) || i == v.size() || v[i] != '/') return unreadable;
  ++i;
  if (!token(&type.subtype)) return unreadable;
  type.type = lower_text(type.type);
  type.subtype = lower_text(type.subtype);
  skip_blanks();
  while (i < v.size()) {
    // After the subtype or a value only blanks, a semicolon or the end may follow, which is how a
    // trailing comment is refused.
    if (v[i] != ';') return unreadable;
    ++i;
    skip_blanks();
    // Empty parameters are let through, as in "text/plain;" or a doubled semicolon.
    if (i == v.size() || v[i] == ';') continue;
    Parameter parameter;
    std::string name;
    if (!token(&name)) return unreadable;
    skip_blanks();
    if (i == v.size() || v[i] != '=') return unreadable;
    ++i;
    skip_blanks();
    size_t value_begin = i;
    if (i < v.size() && v[i] == '"') {
      for (++i;; ++i) {
        if (i == v.size()) return unreadable;
        if (v[i] == '"') break;
        // Steps onto the escaped character, so an escaped quote is added to the value and does not
        // close it.
        if (v[i] == '\\' && ++i == v.size()) return unreadable;
        unsigned char c = static_cast<unsigned char>(v[i]);
        if (c >= 0x80 || c == '\r' || c == '\n' || c == 0) return unreadable;
        parameter.value += v[i];
      }
      ++i;
    } else if (!token(&parameter.value)) {
      // An unquoted value must have at least one character; an empty one is accepted only as "".
      return unreadable;
    }
    parameter.name = lower_text(name);
    // Keeps the name's case and the value's quotes but drops blanks around the equals sign:
    // Charset = "x" becomes Charset="x".
    parameter.raw = name + "=" + std::string(v.substr(value_begin, i - value_begin));
    if (type.find(parameter.name)) return unreadable;
    type.parameters.push_back(std::move(parameter));
    skip_blanks();
  }
  return type;
}

}  // namespace xrhost::mime
