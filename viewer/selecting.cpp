// The mouse's part in the selection: the capture from press to release, the end of the
// selection under the pointer, and the scrolling timer while the pointer is held outside
// the pane above or below it.
#include "viewer/selecting.h"

#include <algorithm>

#include "viewer/copy_text.h"
#include "viewer/selection.h"

namespace {

// The offset under the point, measured in the document's font as the pane shows it now.
DWORD OffsetUnder(HWND hwnd, const ViewerDocument* document, POINT point) {
  RECT client{};
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  HGDIOBJ previousFont = SelectObject(dc, document->font);
  const LineMeter meter = NewLineMeter(dc);
  SelectObject(dc, previousFont);
  ReleaseDC(hwnd, dc);
  return OffsetAtPoint(document, meter, client, GetScrollPos(hwnd, SB_VERT), point);
}

// How far the pointer is above (negative) or below (positive) the client area; 0 inside.
LONG Overshoot(HWND hwnd, POINT point) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (point.y < client.top) return point.y - client.top;
  if (point.y >= client.bottom) return point.y - client.bottom + 1;
  return 0;
}

void MoveActiveEnd(HWND hwnd, ViewerDocument* document, POINT point) {
  const DWORD offset = OffsetUnder(hwnd, document, point);
  if (offset == document->selection.active) return;
  document->selection.active = offset;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void StopScrolling(HWND hwnd) { KillTimer(hwnd, SelectionScrollTimer); }

}  // namespace

// The pane never keeps the focus, so the capture is all that follows the pointer.
void BeginSelecting(HWND hwnd, ViewerDocument* document, WPARAM keys, POINT point) {
  TextSelection& selection = document->selection;
  const DWORD offset = OffsetUnder(hwnd, document, point);
  if (!(keys & MK_SHIFT)) selection.anchor = offset;
  selection.active = offset;
  selection.dragging = 1;
  selection.pointer = point;
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void DragSelection(HWND hwnd, ViewerDocument* document, POINT point) {
  if (!document->selection.dragging) return;
  document->selection.pointer = point;
  MoveActiveEnd(hwnd, document, point);
  if (Overshoot(hwnd, point) != 0)
    SetTimer(hwnd, SelectionScrollTimer, SelectionScrollPeriod, nullptr);
  else
    StopScrolling(hwnd);
}

// Also the answer to a capture taken away: the selection stays as it was dragged, and
// what it holds is offered to other programs as the primary selection.
void EndSelecting(HWND hwnd, ViewerDocument* document) {
  StopScrolling(hwnd);
  if (!document->selection.dragging) return;
  document->selection.dragging = 0;
  if (GetCapture() == hwnd) ReleaseCapture();
  OfferSelection(hwnd, document);
}

// A line a tick, and a line more for every line's height the pointer is further away.
void ScrollWhileSelecting(HWND hwnd, ViewerDocument* document) {
  const LONG overshoot = Overshoot(hwnd, document->selection.pointer);
  if (!document->selection.dragging || overshoot == 0) {
    StopScrolling(hwnd);
    return;
  }
  const LONG height = document->lineHeight > 0 ? document->lineHeight : 1;
  const LONG lines = std::min<LONG>(1 + (overshoot < 0 ? -overshoot : overshoot) / height,
                                    std::max<LONG>(1, document->pageLines));
  const int position = GetScrollPos(hwnd, SB_VERT);
  SetScrollPos(hwnd, SB_VERT, position + (overshoot < 0 ? -lines : lines), TRUE);
  if (GetScrollPos(hwnd, SB_VERT) != position) InvalidateRect(hwnd, nullptr, FALSE);
  MoveActiveEnd(hwnd, document, document->selection.pointer);
}
