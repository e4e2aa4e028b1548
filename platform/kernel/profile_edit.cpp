// Rewriting a profile file's bytes for one changed key or section.
#include "kernel/profile_edit.h"

namespace platform::kernel {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string key_line(std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  line += value;
  line += kLineEnd;
  return line;
}

// Inserts `addition` after line `after`, giving that line an end first if the file
// stopped without one.
std::string insert_after(const ProfileText& text, size_t after, std::string_view addition) {
  const ProfileText::Line& line = text.lines()[after];
  size_t cut = line.start + line.length + line.end_length;
  std::string out = text.bytes().substr(0, cut);
  if (line.end_length == 0) out += kLineEnd;
  out += addition;
  out.append(text.bytes(), cut, std::string::npos);
  return out;
}

bool blank(const ProfileText& text, const ProfileText::Line& line) {
  return trim_blanks(std::string_view(text.bytes()).substr(line.start, line.length)).empty();
}

// The last line of the section that is not blank, so a new key lands before the blank
// lines that separate it from the next section.
size_t last_filled_line(const ProfileText& text, size_t header) {
  size_t last = header;
  const size_t end = text.section_end(header);
  for (size_t i = header + 1; i < end; ++i)
    if (!blank(text, text.lines()[i])) last = i;
  return last;
}

// Removes lines [first, end) with their line ends.
std::string without_lines(const ProfileText& text, size_t first, size_t end) {
  const auto& lines = text.lines();
  size_t from = lines[first].start;
  size_t to = end < lines.size() ? lines[end].start : text.bytes().size();
  std::string out = text.bytes();
  out.erase(from, to - from);
  return out;
}

}  // namespace

std::string with_value(const ProfileText& text, std::string_view section, std::string_view key,
                       std::string_view value) {
  std::optional<size_t> header = text.find_section(section);
  if (!header) {
    std::string out = text.bytes();
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += kLineEnd;
    out += '[';
    out += section;
    out += ']';
    out += kLineEnd;
    return out + key_line(key, value);
  }
  std::optional<size_t> found = text.find_key(*header, key);
  if (!found) return insert_after(text, last_filled_line(text, *header), key_line(key, value));
  // The key's line becomes exactly "key=value", the key spelt as the file has it: blanks
  // that surrounded the old key or value would stay for good, and readers that do not trim
  // them would take them as part of the value.
  const ProfileText::Line& line = text.lines()[*found];
  std::string out = text.bytes();
  std::string replacement(line.name);
  replacement += '=';
  replacement += value;
  out.replace(line.start, line.length, replacement);
  return out;
}

std::optional<std::string> without_key(const ProfileText& text, std::string_view section, std::string_view key) {
  std::optional<size_t> header = text.find_section(section);
  if (!header) return std::nullopt;
  std::optional<size_t> found = text.find_key(*header, key);
  if (!found) return std::nullopt;
  return without_lines(text, *found, *found + 1);
}

std::optional<std::string> without_section(const ProfileText& text, std::string_view section) {
  std::optional<size_t> header = text.find_section(section);
  if (!header) return std::nullopt;
  return without_lines(text, *header, text.section_end(*header));
}

}  // namespace platform::kernel
