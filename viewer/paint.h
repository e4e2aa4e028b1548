// PaintViewer: the visible display lines from the scroll position down, one per band of
// the pane, in colour by kind when UseColour is set; the rest of every band in the
// window colour.
#pragma once

#include "platform/win32.h"
#include "viewer/document.h"

// The pane's answer to WM_PAINT; reads the document from the window's user data.
void PaintViewer(HWND hwnd);

// The scroll position mapping: the index (into the document's visible lines) of the line
// shown in the top band at scroll position `position`. Position p shows the p-th visible
// line, so every unit of the position is one visible line and the largest position,
// visibleLines - pageLines, brings the last visible line into view. An index at or past
// lineIndexCount means the band shows no line.
DWORD FirstBandLine(const ViewerDocument* document, int position);

// The visible lines of the bands from the top one down: through the index, or, when the
// layout had no memory for it, by walking the parts' chains.
struct BandLines {
  const ViewerDocument* document;
  DWORD next;                // with the index: the next line's place in it
  const MessagePart* part;   // without: the part and the line the walk goes on from
  const DisplayLine* line;
};
BandLines BandLinesFrom(const ViewerDocument* document, int position);
// The next visible line, or none below the end of the document.
const DisplayLine* NextBandLine(BandLines& lines);

// The text colour of a line of this kind when UseColour is set.
COLORREF KindColour(BYTE kind);
