// A profile (INI) file read into lines: sections, keys and values found the way the
// platform finds them, with each line's bytes kept for rewriting.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::kernel {

class ProfileText {
 public:
  enum class Kind { other, section, key };

  struct Line {
    size_t start = 0;       // offset of the line's first byte
    size_t length = 0;      // without the line end
    size_t end_length = 0;  // 0 (last line), 1 (CR or LF) or 2 (CR LF)
    Kind kind = Kind::other;
    std::string_view name;  // section or key name, blanks trimmed
    size_t value_start = 0; // key lines: the value with its blanks trimmed, as offsets
    size_t value_end = 0;
  };

  explicit ProfileText(std::string bytes);
  // Lines refer into the bytes, which must therefore stay where they are.
  ProfileText(const ProfileText&) = delete;
  ProfileText& operator=(const ProfileText&) = delete;

  const std::string& bytes() const { return m_bytes; }
  const std::vector<Line>& lines() const { return m_lines; }

  // The header line of the first section of that name, matched without regard to case.
  std::optional<size_t> find_section(std::string_view name) const;
  // One past the last line of the section whose header is line `header`.
  size_t section_end(size_t header) const;
  // The first line of that key in the section, matched without regard to case.
  std::optional<size_t> find_key(size_t header, std::string_view key) const;
  // A key's value as read: blanks trimmed, one pair of enclosing quotes removed, cut at
  // a NUL byte.
  std::string_view value(size_t line) const;

  // Section names, and key names of a section, each once, in file order.
  std::vector<std::string_view> section_names() const;
  std::vector<std::string_view> key_names(size_t header) const;

 private:
  void split_lines();
  void classify(Line& line) const;

  std::string m_bytes;
  std::vector<Line> m_lines;
};

// Blanks that surround names and values: space and tab.
std::string_view trim_blanks(std::string_view text);

}  // namespace platform::kernel
