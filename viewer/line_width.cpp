// The advances of a font per byte. The platform's extents are additive for text without
// tabs (extent(a + b) = extent(a) + extent(b)), so a line's width is the sum of the
// advances of its bytes. A tab does not add a fixed amount: it advances to the next stop
// counted from the line's start, which the width so far locates exactly.
#include "viewer/line_width.h"

// A lone tab measured from the line's start ends at the first stop: the stop distance.
LineMeter NewLineMeter(HDC dc) {
  LineMeter meter{};
  meter.tabStep = LOWORD(GetTabbedTextExtentA(dc, "\t", 1, 0, nullptr));
  if (meter.tabStep <= 0) meter.tabStep = 1;
  for (int c = 0; c < 256; ++c) {
    CHAR one = static_cast<CHAR>(c);
    SIZE size{};
    GetTextExtentPoint32A(dc, &one, 1, &size);
    meter.advance[c] = size.cx > 0 ? size.cx : 0;  // never less: the wrapping marks bytes below 0
  }
  return meter;
}

int64_t MeasureLine(const LineMeter& meter, const CHAR* text, DWORD count) {
  int64_t width = 0;
  for (DWORD i = 0; i < count; ++i) width = Advanced(meter, width, static_cast<BYTE>(text[i]));
  return width;
}
