// LayoutDocument: the parts of a loaded message cut into display lines, wrapped at
// blanks to the pane's width, classified and made visible under the view switches.
#pragma once

#include "platform/win32.h"
#include "viewer/document.h"
#include "viewer/line_width.h"

// The most characters a display line holds: a longer line (a run without blank or CR)
// is split into several lines, each continuing with the next character.
constexpr DWORD MaxDisplayLineLength = 0xFFFF;

// The pane as the layout sees it: the width of its client area without the vertical bar,
// its height, and the width the bar takes from the client area while it shows (0 for a
// pane without one).
struct PaneArea {
  LONG width;
  LONG height;
  LONG barWidth;
};

// The font as the layout sees it: each byte's advance and the height of a line.
struct FontMeasures {
  LineMeter meter;
  LONG lineHeight;  // at least 1
};
// The measures of the device context's font.
FontMeasures MeasuresOf(HDC dc);

// The layout as a function of the document (its text and switches), the font and the
// pane: every part's display lines wrapped for the full width, and, when more lines are
// visible than a page holds, so that the bar shows, wrapped once more for the width the
// bar leaves; then visibleLines, lineHeight, pageLines and the index of visible lines.
// True when the vertical bar is to show. Needs a document with text; draws nothing.
bool WrapDocument(ViewerDocument* document, const FontMeasures& font, const PaneArea& area);

// Lays the document out for the pane's client area in the document's font, sets the
// vertical scroll range 0 .. visibleLines - pageLines once, and has the whole pane
// repainted. A document without text shows only the window colour and has no scroll
// range.
void LayoutDocument(ViewerDocument* document, HWND hwnd);
// The pane's answer to a new client size: a layout, unless its lines were made for that
// size, as after the bar that the layout showed or hid changed the client area.
void LayoutForClientSize(ViewerDocument* document, HWND hwnd, LONG clientWidth, LONG clientHeight);
