// Measuring and drawing one run of Windows-1252 text in a device context's font: the
// pieces that TextOutA, the tabbed calls and DrawTextA share.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "gdi/gdi_objects.h"

namespace platform::gdi {

// Where tabs stop, in logical x: with no positions every `default_step` pixels from
// `origin`; with one, every that many pixels; with several, at origin + each position,
// and past the last one on at the distance between the last two.
struct TabRule {
  int count = 0;
  const INT* stops = nullptr;
  int origin = 0;
  int default_step = 8;

  long long next(long long x) const;  // the first stop right of x
};

// Eight average character widths, the platform's default tab distance.
TabRule default_tabs(const FontFace& face, int origin);

// Width of `text` begun at logical x. Tabs expand by `tabs`, or are ordinary glyphs when
// it is none. Advances are whole pixels and there is no kerning, so the width of a + b is
// always the width of a plus the width of b (for text without tabs): the viewer measures
// a long line piece by piece and relies on that.
int run_width(FontFace& face, std::string_view text, const TabRule* tabs, int x = 0);

// Draws `text` with its cell's top-left at logical (x, y), clipped to `clip` (surface
// coordinates): first the cell in the background colour when the mode is OPAQUE, then
// the glyphs on the baseline. A non-zero mark underlines that byte's cell. Returns the
// width.
int draw_run(DeviceContext& dc, int x, int y, std::string_view text, const TabRule* tabs, const RECT& clip,
             std::span<const uint8_t> marks = {});

}  // namespace platform::gdi
