// LineMeter: the width of the display line being wrapped, from its start up to any later
// offset, measured piece by piece so that a long line is measured once, not once per blank.
#pragma once

#include <cstdint>

#include "platform/win32.h"

struct LineMeter {
  HDC dc;              // with the document's font selected
  const CHAR* text;
  LONG tabStep;        // distance of the font's default tab stops
  DWORD measuredTo;    // the width is known from the line's start up to here
  int64_t width;       // width of that text, in pixels
};

// A meter on the device context's font, tabs expanding to its default stops.
LineMeter NewLineMeter(HDC dc, const CHAR* text);
// A new line begins at `start`: nothing of it is measured yet.
void StartLine(LineMeter& meter, DWORD start);
// Width of the text from the line's start up to, not including, `end` (at least the
// offset measured last), as the platform's tabbed measurement gives it from the line's
// start, though not cut to 16 bits.
int64_t WidthUpTo(LineMeter& meter, DWORD end);
