// Text measurement and output: the shared run routines, GetTextExtentPoint32A,
// GetTabbedTextExtentA, TabbedTextOutA and TextOutA.
#include "gdi/text_run.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace platform::gdi {
namespace {

// C++ division truncates toward zero, which is wrong left of a tab origin: -3 / 8 is 0, but the
// multiple below -3 is number -1.
long long floor_div(long long a, long long b) {
  long long q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Stopping at half the int range leaves room for callers to add an ascent or a height without
// overflow.
int clamp_int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); }

// Adding one to the floor makes the result lie strictly right of x: with origin 0 and step 8, 16
// gives 24 and -3 gives 0. The step must be positive.
long long next_multiple(long long x, long long origin, long long step) {
  return origin + (floor_div(x - origin, step) + 1) * step;
}

}  // namespace

long long TabRule::next(long long x) const {
  // At least 1, because a font with a zero average width would otherwise lead to a division by
  // zero.
  const long long fallback = std::max(1, default_step);
  if (count <= 0 || !stops) return next_multiple(x, origin, fallback);
  if (count == 1) return next_multiple(x, origin, stops[0] > 0 ? stops[0] : fallback);
  // Stops are tried in array order, so they should ascend by absolute value. A pen exactly on a
  // stop moves on to the following one.
  for (int i = 0; i < count; ++i) {
    long long stop = origin + std::llabs(stops[i]);
    if (stop > x) return stop;
  }
  // With stops 40 and 100 and origin 0, the distance is 60, so a pen at 130 goes to 160. Equal or
  // descending last stops give no usable distance and take the fallback.
  long long last = std::llabs(stops[count - 1]);
  long long step = last - std::llabs(stops[count - 2]);
  return next_multiple(x, origin + last, step > 0 ? step : fallback);
}

TabRule default_tabs(const FontFace& face, int origin) {
  TabRule rule;
  rule.origin = origin;
  rule.default_step = 8 * face.metrics().ave_char_width;
  return rule;
}

// The pen starts at x because a tab's width depends on where it begins: with a stop at 8, a tab is
// 3 wide from 5 but 8 wide from 0.
int run_width(FontFace& face, std::string_view text, const TabRule* tabs, int x) {
  long long pen = x;
  if (!tabs) {
    // The cast matters for characters above 127, which are negative where char is signed.
    for (char c : text) pen += face.advance(static_cast<BYTE>(c));
  } else {
    for (char c : text) pen = c == '\t' ? tabs->next(pen) : pen + face.advance(static_cast<BYTE>(c));
  }
  return clamp_int(pen - x);
}

int draw_run(DeviceContext& dc, int x, int y, std::string_view text, const TabRule* tabs, const RECT& clip,
             std::span<const uint8_t> marks) {
  if (!dc.face) return 0;
  FontFace& face = *dc.face;
  const FontMetrics& m = face.metrics();
  // Measured before drawing, because the background needs the full width and the loop below may
  // stop early.
  const int width = run_width(face, text, tabs, x);
  Surface* s = dc.target.surface;
  if (!s) return width;

  // The pen stays in logical coordinates, which is what the tab rule expects; the device offset is
  // added just for painting.
  const long long ox = dc.target.origin.x;
  const int top = clamp_int(static_cast<long long>(y) + dc.target.origin.y);
  const int left = clamp_int(x + ox);
  const int baseline = clamp_int(static_cast<long long>(top) + m.ascent);
  const uint32_t ink = to_pixel(dc.text_colour);
  auto stripe = [&](long long from, long long to, int row, int rows) {
    paint_fill(*s, RECT{clamp_int(from), row, clamp_int(to), row + rows}, clip, ink);
  };

  if (dc.bk_mode == OPAQUE)
    paint_fill(*s, RECT{left, top, clamp_int(static_cast<long long>(left) + width), top + m.height}, clip,
               to_pixel(dc.bk_colour));
  // The margin past the clip lets a glyph that reaches left of its pen position still show. Text
  // left of the clip is not skipped, since its advances place what follows.
  const long long stop_at = static_cast<long long>(clip.right) + m.max_char_width + m.height;
  long long pen = x;
  for (size_t i = 0; i < text.size() && pen + ox < stop_at; ++i) {
    const auto b = static_cast<BYTE>(text[i]);
    long long next = 0;
    if (tabs && b == '\t') {
      next = tabs->next(pen);
    } else {
      next = pen + face.advance(b);
      const Glyph& g = face.glyph(b);
      if (g.width > 0)
        paint_mask(*s, clamp_int(pen + ox + g.left), baseline - g.top, g.coverage.data(), g.width, g.height,
                   g.width, clip, ink);
    }
    // Marks may be shorter than the text; bytes past their end count as unmarked. A tab's whole
    // gap can be underlined too.
    if (i < marks.size() && marks[i]) stripe(pen + ox, next + ox, baseline + m.underline_offset, m.underline_thickness);
    pen = next;
  }
  // Uses the measured width, not the pen, which may have stopped at the clip.
  if (dc.underline) stripe(left, static_cast<long long>(left) + width, baseline + m.underline_offset, m.underline_thickness);
  if (dc.strikeout)
    stripe(left, static_cast<long long>(left) + width, baseline - m.strikeout_offset - m.strikeout_thickness,
           m.strikeout_thickness);
  return width;
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

int height_of(const DeviceContext& d) { return d.face ? d.face->metrics().height : 0; }

// The text of a call, or none when the arguments cannot describe any.
bool text_arguments(LPCSTR text, int count) { return count >= 0 && (text || count == 0); }

}  // namespace

extern "C" {

// Tabs are measured as ordinary glyphs here, as the platform does.
BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size) {
  DeviceContext* d = find_dc(dc);
  if (!d || !size || !text_arguments(text, count)) return FALSE;
  // Without a font the call still succeeds and reports a size of 0 by 0, whereas the tabbed calls
  // return 0 as failure.
  size->cx = d->face ? run_width(*d->face, std::string_view(text, count), nullptr) : 0;
  size->cy = height_of(*d);
  return TRUE;
}

// The extent packed as MAKELONG(width, height); the width is cut to 16 bits.
DWORD WINAPI GetTabbedTextExtentA(HDC dc, LPCSTR text, int count, int tabPositions, const INT* tabStops) {
  DeviceContext* d = find_dc(dc);
  if (!d || !text_arguments(text, count) || !d->face) return 0;
  TabRule rule = default_tabs(*d->face, 0);
  rule.count = tabPositions;
  rule.stops = tabStops;
  // Measured from x = 0 with origin 0. With stops each 64 pixels a leading tab is 64 wide here,
  // but TabbedTextOutA at x = 10 with origin 0 draws it 54 wide.
  int width = run_width(*d->face, std::string_view(text, count), &rule);
  return static_cast<DWORD>(MAKELONG(width, height_of(*d)));
}

LONG WINAPI TabbedTextOutA(HDC dc, int x, int y, LPCSTR text, int count, int tabPositions, const INT* tabStops,
                           int tabOrigin) {
  DeviceContext* d = find_dc(dc);
  if (!d || !text_arguments(text, count) || !d->face) return 0;
  TabRule rule = default_tabs(*d->face, tabOrigin);
  rule.count = tabPositions;
  rule.stops = tabStops;
  int width = draw_run(*d, x, y, std::string_view(text, count), &rule, d->target.clip);
  return MAKELONG(width, height_of(*d));
}

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  DeviceContext* d = find_dc(dc);
  if (!d || !text_arguments(text, count)) return FALSE;
  // The width is dropped, so a context without a font or surface still counts as success.
  draw_run(*d, x, y, std::string_view(text, count), nullptr, d->target.clip);
  return TRUE;
}

}  // extern "C"
