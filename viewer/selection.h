// The selection in the viewer's text: where a point of the pane falls in the text, which
// part of a display line is selected, the selected bytes as the file holds them, and
// finding a text among the lines that show.
#pragma once

#include <string>

#include "common/common.h"
#include "viewer/document.h"
#include "viewer/line_width.h"

// The selection's offsets in order: [from, to).
struct TextRange {
  DWORD from;
  DWORD to;
  bool empty() const { return from == to; }
};
TextRange SelectedRange(const TextSelection& selection);
// Nothing selected, and the search begins at the text's start.
void ClearSelection(ViewerDocument* document);

// The visible line at that place of the display order, or none past the last one.
const DisplayLine* VisibleLineAt(const ViewerDocument* document, DWORD index);
// The place in the display order of the last visible line that begins at or before the
// offset; -1 when none does.
LONG VisibleLineBefore(const ViewerDocument* document, DWORD offset);

// The offset of the character boundary nearest to a point of the client area, with the
// view at that scroll position: above the first band the top line, below the last whole
// band the bottom line; left of the text its line's start; at the client area's right
// edge or beyond it the line's end, however far the line runs past the edge.
DWORD OffsetAtPoint(const ViewerDocument* document, const LineMeter& meter, const RECT& client, int position,
                    POINT point);

// The selected bytes of the message, with the file's line ends; the lines the switches
// hide are left out.
std::string SelectedText(const ViewerDocument* document);

// The first occurrence that shows (its first and last byte on visible lines) and begins
// at `from` or later; an empty range at the text's end when there is none.
TextRange FindShownText(const ViewerDocument* document, const TextPattern& pattern, DWORD from);
