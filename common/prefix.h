// The two prefix tests for header lines. Only the letters a to z of the examined text
// are taken as capitals; patterns are given in capitals; other characters, umlauts
// included, compare as they are.
#pragma once

#include "common/str255.h"

// True when the line is longer than the pattern and begins with it.
BOOL StartsWithText(const Str255& pattern, const Str255& line);
// The same test of a line that is not held as a Str255 (one at most 255 characters long).
BOOL StartsWithTextView(std::string_view pattern, std::string_view line);
// True when the text begins with the NUL-terminated pattern. The text is read only as far
// as the pattern goes, so that many characters must be readable; a NUL in the text fails
// the match. An empty pattern always matches.
BOOL StartsWithPattern(LPCSTR pattern, const CHAR* text);
