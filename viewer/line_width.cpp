// Piecewise measuring of a display line. The platform's extents are additive for text
// without tabs (extent(a + b) = extent(a) + extent(b)), so the width so far plus the
// extent of the next piece is the width of the whole. A tab does not add a fixed amount:
// it advances to the next stop counted from the line's start, which the known width so
// far locates exactly.
#include "viewer/line_width.h"

#include <cstring>

namespace {

// Pieces of a long run are measured a bounded number of characters at a time, so that
// no count or width passes through the platform's int arguments beyond their range.
constexpr DWORD MeasuredAtOnce = 0x10000;

// The first tab stop right of x on a line that starts at 0.
int64_t NextTabStop(int64_t x, LONG step) { return (x / step + 1) * step; }

int64_t ExtentOf(HDC dc, const CHAR* text, DWORD count) {
  int64_t width = 0;
  while (count > 0) {
    DWORD n = count < MeasuredAtOnce ? count : MeasuredAtOnce;
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(n), &size);
    width += size.cx;
    text += n;
    count -= n;
  }
  return width;
}

// Adds the piece from measuredTo up to `end`, tab by tab.
void MeasureWithTabs(LineMeter& meter, DWORD end) {
  while (meter.measuredTo < end) {
    const CHAR* from = meter.text + meter.measuredTo;
    DWORD count = end - meter.measuredTo;
    const void* tab = std::memchr(from, '\t', count);
    DWORD plain = tab ? static_cast<DWORD>(static_cast<const CHAR*>(tab) - from) : count;
    meter.width += ExtentOf(meter.dc, from, plain);
    meter.measuredTo += plain;
    if (tab) {
      meter.width = NextTabStop(meter.width, meter.tabStep);
      ++meter.measuredTo;
    }
  }
}

}  // namespace

// A lone tab measured from the line's start ends at the first stop: the stop distance.
LineMeter NewLineMeter(HDC dc, const CHAR* text) {
  LineMeter meter{};
  meter.dc = dc;
  meter.text = text;
  meter.tabStep = LOWORD(GetTabbedTextExtentA(dc, "\t", 1, 0, nullptr));
  if (meter.tabStep <= 0) meter.tabStep = 1;
  for (int c = 0; c < 256; ++c) {
    if (c == '\t') continue;
    CHAR one = static_cast<CHAR>(c);
    SIZE size{};
    GetTextExtentPoint32A(dc, &one, 1, &size);
    if (size.cx > meter.widest) meter.widest = size.cx;
  }
  return meter;
}

void StartLine(LineMeter& meter, DWORD start, DWORD examined) {
  meter.measuredTo = start;
  meter.width = 0;
  meter.tabPending = examined > start && std::memchr(meter.text + start, '\t', examined - start);
}

int64_t WidthUpTo(LineMeter& meter, DWORD end) {
  if (meter.tabPending) {
    MeasureWithTabs(meter, end);
  } else if (meter.measuredTo < end) {
    meter.width += ExtentOf(meter.dc, meter.text + meter.measuredTo, end - meter.measuredTo);
    meter.measuredTo = end;
  }
  meter.tabPending = false;
  return meter.width;
}

bool NarrowerThan(LineMeter& meter, DWORD end, int64_t limit) {
  if (!meter.tabPending && meter.width + int64_t{end - meter.measuredTo} * meter.widest < limit) return true;
  return WidthUpTo(meter, end) < limit;
}
