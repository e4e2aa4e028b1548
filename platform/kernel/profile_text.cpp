// Splitting a profile file into lines and finding its sections, keys and values.
#include "kernel/profile_text.h"

#include "kernel/text_fold.h"

namespace platform::kernel {

std::string_view trim_blanks(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  // A text of blanks alone, or none at all, gives a default view whose data() is null and does not
  // point into `text`, so a caller must test for empty before taking an offset from it.
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The bytes move into the member before they are split, because each line's name is a view into
// m_bytes.
ProfileText::ProfileText(std::string bytes) : m_bytes(std::move(bytes)) { split_lines(); }

// CR LF, LF and CR all end a line.
void ProfileText::split_lines() {
  size_t pos = 0;
  const size_t size = m_bytes.size();
  while (pos < size) {
    Line line;
    line.start = pos;
    size_t end = m_bytes.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = size;
    line.length = end - pos;
    // The last line may lack an end and keeps end_length 0. For "a=1\r\nb", the first line has
    // length 3 and end_length 2, so the next starts at 5. LF followed by CR counts as two ends
    // with an empty line between.
    if (end < size) line.end_length = (m_bytes[end] == '\r' && end + 1 < size && m_bytes[end + 1] == '\n') ? 2 : 1;
    classify(line);
    m_lines.push_back(line);
    pos = end + line.end_length;
  }
}

// "[name]" is a section header (a missing ']' is forgiven); a line with '=' is a key;
// any other line is kept but means nothing.
void ProfileText::classify(Line& line) const {
  std::string_view text(m_bytes.data() + line.start, line.length);
  std::string_view body = trim_blanks(text);
  if (!body.empty() && body.front() == '[') {
    size_t close = body.find(']');
    line.kind = Kind::section;
    // `close` counts from the '[', so "[ab]" has it at 3 and the name is 2 long. Text after the
    // ']' is ignored.
    line.name = trim_blanks(body.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return;
  }
  // The first '=' divides the line: "a=b=c" is key "a" with value "b=c".
  size_t equals = text.find('=');
  if (equals == std::string_view::npos) return;
  line.kind = Kind::key;
  line.name = trim_blanks(text.substr(0, equals));
  std::string_view value = trim_blanks(text.substr(equals + 1));
  // An empty value has no usable data(), so its place is set right behind the '=', where
  // with_value then inserts.
  line.value_start = value.empty() ? line.start + equals + 1 : static_cast<size_t>(value.data() - m_bytes.data());
  line.value_end = line.value_start + value.size();
}

std::optional<size_t> ProfileText::find_section(std::string_view name) const {
  for (size_t i = 0; i < m_lines.size(); ++i)
    if (m_lines[i].kind == Kind::section && equal_folded(m_lines[i].name, name)) return i;
  return std::nullopt;
}

size_t ProfileText::section_end(size_t header) const {
  size_t i = header + 1;
  while (i < m_lines.size() && m_lines[i].kind != Kind::section) ++i;
  // For the last section this equals the number of lines, so it is a bound and not always a valid
  // index.
  return i;
}

// Only the lines up to the next header are searched; keys under a second header of the same name
// are not found.
std::optional<size_t> ProfileText::find_key(size_t header, std::string_view key) const {
  size_t end = section_end(header);
  for (size_t i = header + 1; i < end; ++i)
    if (m_lines[i].kind == Kind::key && equal_folded(m_lines[i].name, key)) return i;
  return std::nullopt;
}

std::string_view ProfileText::value(size_t line) const {
  const Line& l = m_lines[line];
  std::string_view v(m_bytes.data() + l.value_start, l.value_end - l.value_start);
  // The size test keeps a lone quote from counting as its own partner. The line's offsets still
  // include the quotes, so with_value overwrites them too.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  // Callers receive C strings; a NUL byte ends the value they can see.
  size_t nul = v.find('\0');
  return nul == std::string_view::npos ? v : v.substr(0, nul);
}

namespace {
void add_once(std::vector<std::string_view>& names, std::string_view name) {
  // The first spelling stays: "Key" followed by "KEY" lists "Key" alone.
  for (std::string_view n : names)
    if (equal_folded(n, name)) return;
  names.push_back(name);
}
}  // namespace

std::vector<std::string_view> ProfileText::section_names() const {
  std::vector<std::string_view> names;
  for (const Line& l : m_lines)
    if (l.kind == Kind::section) add_once(names, l.name);
  return names;
}

std::vector<std::string_view> ProfileText::key_names(size_t header) const {
  std::vector<std::string_view> names;
  size_t end = section_end(header);
  for (size_t i = header + 1; i < end; ++i)
    if (m_lines[i].kind == Kind::key) add_once(names, m_lines[i].name);
  return names;
}

}  // namespace platform::kernel
