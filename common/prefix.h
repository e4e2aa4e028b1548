// The two prefix tests for header lines. Only the letters a to z of the examined text
// are taken as capitals; patterns are given in capitals; other characters, umlauts
// included, compare as they are.
#pragma once

#include "common/str255.h"

// The letters a to z as capitals; every other character as it is.
inline CHAR UpperAZ(CHAR c) { return (c >= 'a' && c <= 'z') ? static_cast<CHAR>(c - 'a' + 'A') : c; }

// True when the line is longer than the pattern and begins with it.
// The summary and read marking test through StartsWithTextView; this form stays as the
// shared routine for Str255 lines, with its tests.
BOOL StartsWithText(const Str255& pattern, const Str255& line);
// The same test of a line that is not held as a Str255 (one at most 255 characters long),
// inline: the summary tests every header line against constant patterns.
inline BOOL StartsWithTextView(std::string_view pattern, std::string_view line) {
  if (line.size() <= pattern.size()) return FALSE;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (UpperAZ(line[i]) != pattern[i]) return FALSE;
  return TRUE;
}
// True when the text begins with the NUL-terminated pattern. The text is read only as far
// as the pattern goes, so that many characters must be readable; a NUL in the text fails
// the match. An empty pattern always matches.
BOOL StartsWithPattern(LPCSTR pattern, const CHAR* text);
