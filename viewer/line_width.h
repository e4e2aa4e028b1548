// LineMeter: the width of the display line being wrapped, from its start up to any later
// offset, measured piece by piece so that a long line is measured once, not once per blank.
#pragma once

#include <cstdint>

#include "platform/win32.h"

struct LineMeter {
  HDC dc;              // with the document's font selected
  const CHAR* text;
  LONG tabStep;        // distance of the font's default tab stops
  LONG widest;         // the widest advance of any character but the tab
  DWORD measuredTo;    // the width is known from the line's start up to here
  int64_t width;       // width of that text, in pixels
  bool tabPending;     // a tab may lie between measuredTo and the wrapping's position
};

// A meter on the device context's font, tabs expanding to its default stops.
LineMeter NewLineMeter(HDC dc, const CHAR* text);
// A new line begins at `start`; the wrapping has examined the text up to `examined`
// (not including it), so the meter notes whether a tab lies in between.
void StartLine(LineMeter& meter, DWORD start, DWORD examined);
// The wrapping passed a tab of the current line.
inline void NoteTab(LineMeter& meter) { meter.tabPending = true; }
// Width of the text from the line's start up to, not including, `end` (at least the
// offset measured last), as the platform's tabbed measurement gives it from the line's
// start, though not cut to 16 bits.
int64_t WidthUpTo(LineMeter& meter, DWORD end);
// Whether that width is less than `limit`. Measures only when the text since the last
// measured point could reach the limit even at the widest advance of the font.
bool NarrowerThan(LineMeter& meter, DWORD end, int64_t limit);
