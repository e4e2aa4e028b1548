// LineMeter: the advance of every byte in the document's font, read from the platform
// once per layout, so that the wrapping adds up a display line's width as it passes the
// bytes instead of asking the platform again for text it has already passed.
#pragma once

#include <cstdint>

#include "platform/win32.h"

struct LineMeter {
  int32_t advance[256];  // each byte measured alone; a tab's entry is not used
  LONG tabStep;          // distance of the font's default tab stops
};

// The meter of the device context's font, tabs expanding to its default stops.
LineMeter NewLineMeter(HDC dc);

// The first tab stop right of x on a line that starts at 0.
inline int64_t NextTabStop(int64_t x, LONG step) { return (x / step + 1) * step; }

// The width of a line's text after byte `b`, when the text before it is `width` wide.
inline int64_t Advanced(const LineMeter& meter, int64_t width, BYTE b) {
  return b == '\t' ? NextTabStop(width, meter.tabStep) : width + meter.advance[b];
}

// The width of `count` bytes from a display line's start, as the platform's tabbed
// measurement of the whole gives it, though not cut to 16 bits.
int64_t MeasureLine(const LineMeter& meter, const CHAR* text, DWORD count);
