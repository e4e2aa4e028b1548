// The converter into the store's character set: it reads the message's structure, plans
// the replacements of fields and text bodies, and writes the message with them. Every
// byte that no replacement covers is copied as it came.
#include "mime_store_charset.h"

#include <algorithm>
#include <vector>

#include "mime_charset.h"
#include "mime_header_words.h"
#include "mime_message.h"
#include "mime_transfer.h"

namespace xrhost {
namespace {

using namespace mime;

struct Edit {
  size_t begin, end;
  std::string text;
};

std::string trimmed_lower(std::string_view s) {
  size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = s.find_last_not_of(" \t");
  return lower_text(s.substr(first, last - first + 1));
}

// The Content-Type of a converted part, under the field's name as it was written: its
// type and parameters, charset=windows-1252.
std::string converted_content_type(std::string_view name, const ContentType& type) {
  std::string field = std::string(name) + ": " + type.type + "/" + type.subtype;
  size_t line_start = 0;
  auto add = [&](const std::string& parameter) {
    field += ';';
    if (field.size() - line_start + 1 + parameter.size() > 78) {
      field += "\r\n";
      line_start = field.size();
    }
    field += ' ';
    field += parameter;
  };
  bool charset = false;
  for (const Parameter& parameter : type.parameters) {
    charset = charset || parameter.name == "charset";
    add(parameter.name == "charset" ? "charset=windows-1252" : parameter.raw);
  }
  if (!charset) add("charset=windows-1252");
  return field + "\r\n";
}

class Planner {
 public:
  explicit Planner(std::string_view text) : m_text(text) {}

  void plan(const Part& part, bool top) {
    if (!part.header_clean) return;
    const ContentType& type = part.content_type;
    bool multipart = !part.boundary.empty();
    bool text = !multipart && type.readable && type.type == "text" && !is_file(part);
    if (top || multipart || text) plan_fields(part);
    // The parts of a signed multipart are what the signature covers, byte for byte.
    if (multipart && type.subtype != "signed" && type.subtype != "encrypted") {
      m_boundaries.push_back(part.boundary);
      for (const Part& child : part.parts) plan(child, false);
      m_boundaries.pop_back();
    } else if (text) {
      plan_body(part);
    }
  }

  std::string written() {
    std::stable_sort(m_edits.begin(), m_edits.end(),
                     [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    size_t size = m_text.size();
    for (const Edit& edit : m_edits) size += edit.text.size() - (edit.end - edit.begin);
    std::string out;
    out.reserve(size);
    size_t at = 0;
    for (const Edit& edit : m_edits) {
      out.append(m_text.substr(at, edit.begin - at));
      out += edit.text;
      at = edit.end;
    }
    out.append(m_text.substr(at));
    return out;
  }

 private:
  // A file rather than text to read: a disposition other than "inline", or a file name.
  bool is_file(const Part& part) const {
    if (part.content_type.find("name") || part.content_type.has_extended("name")) return true;
    int count = 0;
    const Field* disposition = find_field(m_text, part, "content-disposition", &count);
    if (count == 0) return false;
    if (count > 1) return true;
    std::string value = lower_text(unfold(field_value(m_text, *disposition)));
    size_t semicolon = value.find(';');
    return trimmed_lower(value.substr(0, semicolon)) != "inline" ||
           value.find("filename", semicolon == std::string::npos ? value.size() : semicolon) != std::string::npos;
  }

  void plan_fields(const Part& part) {
    for (const Field& field : part.fields) {
      std::string_view name = field_name(m_text, field);
      FieldKind kind = field_kind(name);
      std::string_view value = field_value(m_text, field);
      if (kind == FieldKind::structured || value.find("=?") == std::string_view::npos) continue;
      std::string decoded, written;
      if (!decode_field_value(kind, unfold(value), &decoded) || !write_field(name, decoded, kind, &written)) continue;
      // A header that ends the text without a line end keeps ending so.
      std::string_view original = m_text.substr(field.begin, field.end - field.begin);
      if (!original.ends_with('\n') && !original.ends_with('\r')) written.resize(written.size() - 2);
      m_edits.push_back({field.begin, field.end, std::move(written)});
    }
  }

  void plan_body(const Part& part) {
    int types = 0, encodings = 0;
    const Field* type_field = find_field(m_text, part, "content-type", &types);
    const Field* encoding_field = find_field(m_text, part, "content-transfer-encoding", &encodings);
    if (encodings > 1 || part.body_begin >= part.end) return;
    const ContentType& type = part.content_type;
    std::string encoding = encoding_field ? trimmed_lower(unfold(field_value(m_text, *encoding_field))) : "7bit";
    bool identity = encoding == "7bit" || encoding == "8bit" || encoding == "binary";
    if (!identity && encoding != "quoted-printable" && encoding != "base64") return;
    const Parameter* charset = type.find("charset");
    if (type.has_extended("charset")) return;
    // Without a declared charset or encoding there is nothing to convert.
    if (identity && (!charset || is_windows_1252(charset->value))) return;

    std::string_view body = m_text.substr(part.body_begin, part.end - part.body_begin);
    std::string decoded;
    if (encoding == "quoted-printable" && !decode_quoted_printable(body, &decoded)) return;
    if (encoding == "base64" && !decode_base64(body, &decoded)) return;
    std::string converted;
    if (!to_windows_1252(charset ? std::string_view(charset->value) : "us-ascii", identity ? body : decoded,
                         &converted))
      return;
    decoded.clear();
    std::string stored;
    size_t longest = 0;
    if (!store_lines(converted, &stored, &longest)) return;
    if (identity && stored == body) return;
    // A body that comes to nothing between a bare CR and a line feed would join them into
    // one line end (only outside the store's line form), and the part would lose its
    // empty line.
    if (stored.empty() && m_text[part.body_begin - 1] == '\r' && part.end < m_text.size() && m_text[part.end] == '\n')
      return;

    std::string_view encoding_name =
        encoding_field ? field_name(m_text, *encoding_field) : std::string_view("Content-Transfer-Encoding");
    std::string encoding_text = std::string(encoding_name) + ": " + (longest > 998 ? "binary" : "8bit") + "\r\n";
    std::string type_text =
        converted_content_type(type_field ? field_name(m_text, *type_field) : "Content-Type", type);
    if (!encoding_field) type_text += encoding_text;
    if (type_field) m_edits.push_back({type_field->begin, type_field->end, std::move(type_text)});
    else m_edits.push_back({part.header_end, part.header_end, std::move(type_text)});
    if (encoding_field) m_edits.push_back({encoding_field->begin, encoding_field->end, std::move(encoding_text)});
    m_edits.push_back({part.body_begin, part.end, std::move(stored)});
  }

  // The converted text with CR LF line ends. False for a NUL byte, which 8bit text may not
  // hold, and for a line that a reader would take for a boundary around the part.
  bool store_lines(std::string_view text, std::string* out, size_t* longest) const {
    out->reserve(text.size() + text.size() / 16 + 2);
    size_t line_start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
      char c = i < text.size() ? text[i] : '\n';
      if (c == '\0') return false;
      if (c != '\r' && c != '\n') continue;
      std::string_view line = text.substr(line_start, i - line_start);
      if (line.starts_with("--") && is_delimiter(line)) return false;
      *longest = std::max(*longest, line.size());
      out->append(line);
      if (i == text.size()) break;
      *out += "\r\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line_start = i + 1;
    }
    return true;
  }

  // Begins with the delimiter of a multipart around the part, letters in any case: the
  // message centre's viewer takes such a line for a boundary.
  bool is_delimiter(std::string_view line) const {
    for (std::string_view boundary : m_boundaries)
      if (starts_with_text(line.substr(2), boundary)) return true;
    return false;
  }

  std::string_view m_text;
  std::vector<Edit> m_edits;
  std::vector<std::string_view> m_boundaries;
};

}  // namespace

std::string to_store_charset(std::string_view message) {
  Part root = parse_message(message);
  Planner planner(message);
  planner.plan(root, true);
  return planner.written();
}

}  // namespace xrhost
