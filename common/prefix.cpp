// StartsWithText and StartsWithPattern.
#include "common/prefix.h"

namespace {
CHAR UpperAZ(CHAR c) { return (c >= 'a' && c <= 'z') ? static_cast<CHAR>(c - 'a' + 'A') : c; }
}  // namespace

BOOL StartsWithText(const Str255& pattern, const Str255& line) { return StartsWithTextView(pattern.view(), line.view()); }

BOOL StartsWithTextView(std::string_view pattern, std::string_view line) {
  if (line.size() <= pattern.size()) return FALSE;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (UpperAZ(line[i]) != pattern[i]) return FALSE;
  return TRUE;
}

BOOL StartsWithPattern(LPCSTR pattern, const CHAR* text) {
  if (!pattern) return TRUE;
  for (size_t i = 0; pattern[i]; ++i)
    if (!text || UpperAZ(text[i]) != pattern[i]) return FALSE;
  return TRUE;
}
