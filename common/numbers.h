// Numbers as texts and back, and padding on the left.
#pragma once

#include "common/str255.h"

// The decimal text, with a minus sign when negative, cut to its first 10 characters (so
// a negative number of ten digits loses its last digit).
Str255 NumberToText(LONG number);
// The number the whole text denotes: blanks, then an optional sign and decimal digits
// (at most 2147483647 either way), or "$" and hexadecimal digits taken as a 32-bit
// pattern. 0 for an empty text and for any text of another form.
LONG TextToNumber(const Str255& text);
// The text preceded by as many fill characters as make it `width` (0 to 255) long; a
// text that is as long or longer comes back unchanged.
Str255 PadLeft(int width, CHAR fill, const Str255& text);
