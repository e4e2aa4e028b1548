// StartsWithText and StartsWithPattern.
#include "common/prefix.h"

// Both tests fold only the examined text to capitals, so a small letter in a pattern never
// matches.
BOOL StartsWithText(const Str255& pattern, const Str255& line) { return StartsWithTextView(pattern.view(), line.view()); }

BOOL StartsWithPattern(LPCSTR pattern, const CHAR* text) {
  if (!pattern) return TRUE;
  for (size_t i = 0; pattern[i]; ++i)
    if (!text || UpperAZ(text[i]) != pattern[i]) return FALSE;
  return TRUE;
}
