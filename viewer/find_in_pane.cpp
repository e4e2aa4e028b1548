// Finding in the shown message: from the start of the message, or after the occurrence
// the pane selects now, so that finding again moves on; a selection that is no
// occurrence (the user's own) is searched from its beginning, an empty one from where the
// user clicked.
#include "viewer/find_in_pane.h"

#include <cstring>
#include <string_view>

#include "viewer/selection.h"

namespace {

bool SelectionIsAnOccurrence(const ViewerDocument* document, const TextPattern& pattern, TextRange selected) {
  if (selected.to - selected.from != pattern.size()) return false;
  return pattern.FindIn(std::string_view(document->text + selected.from, pattern.size())) == 0;
}

DWORD SearchStart(const ViewerDocument* document, const TextPattern& pattern, WPARAM start) {
  if (start == FindFromStart) return 0;
  const TextRange selected = SelectedRange(document->selection);
  return SelectionIsAnOccurrence(document, pattern, selected) ? selected.from + 1 : selected.from;
}

// An occurrence outside the view is brought to its middle; one in view stays where it is.
void ScrollIntoView(HWND hwnd, const ViewerDocument* document, DWORD offset) {
  const LONG line = VisibleLineBefore(document, offset);
  const int position = GetScrollPos(hwnd, SB_VERT);
  const LONG page = document->pageLines > 0 ? document->pageLines : 1;
  if (line >= position && line < position + page) return;
  SetScrollPos(hwnd, SB_VERT, line - page / 2, TRUE);
}

}  // namespace

BOOL FindInPane(HWND hwnd, ViewerDocument* document, const FindRequest* request, WPARAM start) {
  if (!request || !document->text) return FALSE;
  const TextPattern pattern(std::string_view(request->text, strnlen(request->text, FindTextSize)),
                            request->matchCase != 0);
  const TextRange found = FindShownText(document, pattern, SearchStart(document, pattern, start));
  if (found.empty()) return FALSE;
  document->selection.anchor = found.from;
  document->selection.active = found.to;
  ScrollIntoView(hwnd, document, found.from);
  InvalidateRect(hwnd, nullptr, FALSE);
  return TRUE;
}
