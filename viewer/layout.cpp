// Wrapping the parts into display lines: only blanks are break candidates; a CR ends a
// line; the text after a part's last line end stays in an open line that is never shown.
#include "viewer/layout.h"

#include <new>

#include "viewer/line_width.h"

namespace {

// Pixels kept free at the pane's right edge.
constexpr LONG WrapMargin = 16;

struct WrapState {
  ViewerDocument* document;
  MessagePart* part;
  DisplayLine* line;  // the line being filled: the last of the part's chain
  BYTE kind;          // LineKind given to each new line
  bool hasCandidate;
  DWORD candidate;    // the last blank at which the line may be wrapped
  LONG wrapWidth;
  LineMeter meter;
};

bool IsVisible(const WrapState& s, BYTE kind) {
  switch (kind) {
    case MessageHeaderLine: return !(s.document->flags & HideHeader) && s.part->visible;
    case PartHeaderLine: return true;
    default: return s.part->visible != 0;
  }
}

// A line that was just begun at `start`.
void BeginLine(WrapState& s, DisplayLine* line, DWORD start) {
  line->start = start;
  line->kind = s.kind;
  line->visible = IsVisible(s, s.kind) ? 1 : 0;
  if (line->visible) ++s.document->visibleLines;
  s.line = line;
  s.hasCandidate = false;
  StartLine(s.meter, start);
}

// Appends a line begun at `start`. False when none can be created: the part's wrapping
// then ends where it stands.
bool AppendLine(WrapState& s, DWORD start) {
  DisplayLine* line = NewDisplayLine();
  if (!line) return false;
  s.line->next = line;
  BeginLine(s, line, start);
  return true;
}

// Closes the current line at offset k; the character there, a blank or a CR, belongs to
// neither line. A line longer than a display line holds goes on in further lines of the
// same kind, each continuing with the next character, so nothing is dropped. Only closed
// lines are split: the open line at a part's end is never shown, whatever its length.
bool CloseLineAt(WrapState& s, DWORD k) {
  DWORD length = k - s.line->start;
  for (; length > MaxDisplayLineLength; length -= MaxDisplayLineLength) {
    s.line->length = static_cast<WORD>(MaxDisplayLineLength);
    if (!AppendLine(s, s.line->start + MaxDisplayLineLength)) return false;
  }
  s.line->length = static_cast<WORD>(length);
  if (length == 0) s.kind = BodyLine;
  return AppendLine(s, k + 1);
}

bool BreakAtCR(WrapState& s, DWORD i) {
  if (WidthUpTo(s.meter, i) > s.wrapWidth && s.hasCandidate && !CloseLineAt(s, s.candidate)) return false;
  return CloseLineAt(s, i);
}

// A blank at which the line is at least as wide as the wrap width.
bool BreakAtBlank(WrapState& s, DWORD i) { return CloseLineAt(s, s.hasCandidate ? s.candidate : i); }

void WrapPart(WrapState& s, MessagePart* part) {
  s.part = part;
  if (part->base64) part->visible = (s.document->flags & ShowBase64) ? 1 : 0;
  FreeDisplayLines(part->lines);
  DisplayLine* first = NewDisplayLine();
  if (!first) return;
  part->lines = first;
  BeginLine(s, first, part->start);
  const CHAR* text = s.document->text;
  for (DWORD i = part->start; i < part->end; ++i) {
    CHAR c = text[i];
    if (c == '\n' && i == s.line->start) {
      s.line->start = i + 1;
      StartLine(s.meter, i + 1);
      continue;
    }
    if (c == '\r') {
      if (!BreakAtCR(s, i)) return;
      continue;
    }
    if (c == ' ' && WidthUpTo(s.meter, i) >= s.wrapWidth) {
      if (!BreakAtBlank(s, i)) return;
      continue;
    }
    if (c == ' ') {
      s.hasCandidate = true;
      s.candidate = i;
    }
  }
}

void WrapParts(ViewerDocument* document, HDC dc, LONG clientWidth) {
  WrapState s{};
  s.document = document;
  s.wrapWidth = clientWidth - WrapMargin;
  s.meter = NewLineMeter(dc, document->text);
  s.kind = MessageHeaderLine;
  for (MessagePart* part = document->parts; part; part = part->next) {
    WrapPart(s, part);
    s.kind = PartHeaderLine;
  }
}

// The visible lines in display order. Without memory for it nothing shows.
void BuildLineIndex(ViewerDocument* document) {
  FreeLineIndex(document);
  if (document->visibleLines <= 0) return;
  document->lineIndex = new (std::nothrow) DisplayLine*[document->visibleLines];
  if (!document->lineIndex) {
    document->visibleLines = 0;
    return;
  }
  DWORD n = 0;
  for (MessagePart* part = document->parts; part; part = part->next)
    for (DisplayLine* line = part->lines; line; line = line->next)
      if (line->visible) document->lineIndex[n++] = line;
  document->lineIndexCount = n;
}

void LayoutEmpty(ViewerDocument* document, HWND hwnd) {
  document->visibleLines = 0;
  FreeLineIndex(document);
  SetScrollRange(hwnd, SB_VERT, 0, 0, TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace

void LayoutDocument(ViewerDocument* document, HWND hwnd) {
  if (!document) return;
  if (!document->text) {
    LayoutEmpty(document, hwnd);
    return;
  }
  HDC dc = GetDC(hwnd);
  HGDIOBJ previousFont = SelectObject(dc, document->font);
  RECT client{};
  GetClientRect(hwnd, &client);
  document->visibleLines = 0;
  WrapParts(document, dc, client.right - client.left);
  document->lineHeight = HIWORD(GetTabbedTextExtentA(dc, "A", 1, 0, nullptr));
  if (document->lineHeight == 0) document->lineHeight = 1;
  document->pageLines = (client.bottom - client.top) / document->lineHeight;
  BuildLineIndex(document);
  SelectObject(dc, previousFont);
  ReleaseDC(hwnd, dc);
  // Showing or hiding the bar changes the client width, and the pane answers that size
  // change with a layout of its own; nothing of this layout is used after this call.
  SetScrollRange(hwnd, SB_VERT, 0, document->visibleLines - document->pageLines, TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
}
