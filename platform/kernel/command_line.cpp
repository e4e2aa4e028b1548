// The C run-time's splitting of a command line into words.
#include "kernel/command_line.h"

namespace platform::kernel {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

size_t skip_blanks(std::string_view line, size_t at) {
  while (at < line.size() && is_blank(line[at])) ++at;
  return at;
}

// The program's word: quoted as a whole or up to the first blank, taken literally.
std::string program_word(std::string_view line, size_t& at) {
  std::string word;
  if (line[at] == '"') {
    size_t end = line.find('"', at + 1);
    if (end == std::string_view::npos) end = line.size();
    word = line.substr(at + 1, end - at - 1);
    at = end < line.size() ? end + 1 : end;
    return word;
  }
  while (at < line.size() && !is_blank(line[at])) word += line[at++];
  return word;
}

// One argument: backslashes count only before a double quote.
std::string argument_word(std::string_view line, size_t& at) {
  std::string word;
  bool quoted = false;
  while (at < line.size() && (quoted || !is_blank(line[at]))) {
    size_t slashes = 0;
    while (at < line.size() && line[at] == '\\') ++slashes, ++at;
    if (at < line.size() && line[at] == '"') {
      word.append(slashes / 2, '\\');
      if (slashes % 2) {
        word += '"';
      } else if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
        word += '"';
        ++at;
      } else {
        quoted = !quoted;
      }
      ++at;
      continue;
    }
    word.append(slashes, '\\');
    if (at < line.size() && (quoted || !is_blank(line[at]))) word += line[at++];
  }
  return word;
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view line) {
  std::vector<std::string> words;
  size_t at = skip_blanks(line, 0);
  if (at >= line.size()) return words;
  words.push_back(program_word(line, at));
  for (at = skip_blanks(line, at); at < line.size(); at = skip_blanks(line, at)) words.push_back(argument_word(line, at));
  return words;
}

}  // namespace platform::kernel
