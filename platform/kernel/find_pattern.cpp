// Wildcard matching and ordering of names for FindFirstFileA.
#include "kernel/find_pattern.h"

namespace platform::kernel {
namespace {

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Greedy matching with one point of return to the last '*': linear in practice, and
// never worse than pattern length times name length. A '*' that ends the pattern takes
// whatever is left of the name ("*", "*." and "*.*" end so).
bool glob(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      if (p + 1 == pattern.size()) return true;
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool has_extension(std::string_view name) {
  if (name == "." || name == "..") return false;
  return name.find('.') != std::string_view::npos;
}

}  // namespace

bool has_wildcards(std::string_view pattern) { return pattern.find_first_of("*?") != std::string_view::npos; }

bool name_matches(std::string_view pattern, std::string_view name) {
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    if (glob(pattern, name)) return true;
    return name_matches(pattern.substr(0, pattern.size() - 2), name);
  }
  if (!pattern.empty() && pattern.back() == '.') {
    if (has_extension(name)) return false;
    return glob(pattern.substr(0, pattern.size() - 1), name);
  }
  return glob(pattern, name);
}

bool listed_before(std::string_view a, std::string_view b) {
  size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    if (a[i] == b[i]) continue;
    auto x = static_cast<unsigned char>(fold(a[i]));
    auto y = static_cast<unsigned char>(fold(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// A name holds no NUL and no character folds to 0, so the zeros after a short name put it
// before the longer names it begins, as listed_before does.
uint64_t listing_key(std::string_view name) {
  uint64_t key = 0;
  for (size_t i = 0; i < 8; ++i)
    key = key << 8 | (i < name.size() ? static_cast<unsigned char>(fold(name[i])) : 0u);
  return key;
}

}  // namespace platform::kernel
