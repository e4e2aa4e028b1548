// Wrapping the parts into display lines: only blanks are break candidates; a CR ends a
// line; the text after a part's last line end stays in an open line that is never shown.
#include "viewer/layout.h"

#include "viewer/line_width.h"

namespace {

// Pixels kept free at the pane's right edge.
constexpr LONG WrapMargin = 16;

// The bytes the wrapping acts on; every other byte is just part of its line.
constexpr struct ExaminedBytes {
  bool is[256] = {};
  constexpr ExaminedBytes() {
    for (BYTE b : {BYTE{'\n'}, BYTE{'\t'}, BYTE{'\r'}, BYTE{' '}}) is[b] = true;
  }
  constexpr bool operator[](BYTE b) const { return is[b]; }
} Examined;

struct WrapState {
  ViewerDocument* document;
  MessagePart* part;
  DisplayLine* line;  // the line being filled: the last of the part's chain
  BYTE kind;          // LineKind given to each new line
  bool textLineStart;  // the current line begins a line of the file, not a wrapped piece
  bool hasCandidate;
  DWORD candidate;    // the last blank at which the line may be wrapped
  DWORD at;           // the offset being examined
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
  StartLine(s.meter, start, s.at);
}

// Appends a line begun at `start`, which begins a line of the file when `textLineStart`
// is set. False when none can be created: the part's wrapping then ends where it stands.
bool AppendLine(WrapState& s, DWORD start, bool textLineStart) {
  DisplayLine* line = NewDisplayLine();
  if (!line) return false;
  s.line->next = line;
  s.textLineStart = textLineStart;
  BeginLine(s, line, start);
  return true;
}

enum class Closing { AtWrap, AtLineEnd };

// Closes the current line at offset k; the character there, a blank or a CR, belongs to
// neither line. A line longer than a display line holds goes on in further lines of the
// same kind, each continuing with the next character, so nothing is dropped. Only closed
// lines are split: the open line at a part's end is never shown, whatever its length.
//
// Only an empty line of the file ends a header. A piece that wrapping cuts may be empty
// too - a folded header line that begins with one blank and a word wider than the pane
// is cut at that blank - and the header goes on after it.
bool CloseLineAt(WrapState& s, DWORD k, Closing closing) {
  DWORD length = k - s.line->start;
  for (; length > MaxDisplayLineLength; length -= MaxDisplayLineLength) {
    s.line->length = static_cast<WORD>(MaxDisplayLineLength);
    if (!AppendLine(s, s.line->start + MaxDisplayLineLength, false)) return false;
  }
  s.line->length = static_cast<WORD>(length);
  bool lineEnd = closing == Closing::AtLineEnd;
  if (length == 0 && lineEnd && s.textLineStart) s.kind = BodyLine;
  return AppendLine(s, k + 1, lineEnd);
}

// A line as wide as the wrap width is not broken at its CR.
bool AtCR(WrapState& s, DWORD i) {
  bool tooWide = s.hasCandidate && !NarrowerThan(s.meter, i, int64_t{s.wrapWidth} + 1);
  if (tooWide && !CloseLineAt(s, s.candidate, Closing::AtWrap)) return false;
  return CloseLineAt(s, i, Closing::AtLineEnd);
}

// At a blank a width equal to the wrap width is too wide: the line is closed at the
// break candidate, or at this blank when there is none.
bool AtBlank(WrapState& s, DWORD i) {
  if (!NarrowerThan(s.meter, i, s.wrapWidth))
    return CloseLineAt(s, s.hasCandidate ? s.candidate : i, Closing::AtWrap);
  s.hasCandidate = true;
  s.candidate = i;
  return true;
}

// One of the bytes the wrapping acts on. False when the part's wrapping ends here.
bool ExamineByte(WrapState& s, DWORD i) {
  s.at = i;
  switch (s.document->text[i]) {
    case '\n':  // skipped at the line's start, elsewhere a character of the line
      if (i == s.line->start) {
        s.line->start = i + 1;
        StartLine(s.meter, i + 1, i + 1);
      }
      return true;
    case '\t': NoteTab(s.meter); return true;
    case '\r': return AtCR(s, i);
    default: return AtBlank(s, i);
  }
}

void WrapPart(WrapState& s, MessagePart* part) {
  s.part = part;
  if (part->base64) part->visible = (s.document->flags & ShowBase64) ? 1 : 0;
  FreeDisplayLines(part->lines);
  DisplayLine* first = NewDisplayLine();
  if (!first) return;
  part->lines = first;
  s.at = part->start;
  s.textLineStart = true;
  BeginLine(s, first, part->start);
  const CHAR* text = s.document->text;
  for (DWORD i = part->start; i < part->end; ++i)
    if (Examined[static_cast<BYTE>(text[i])] && !ExamineByte(s, i)) return;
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

// The visible lines in display order. Without memory for it the lines stay as they are
// and painting finds them by walking the chains.
void BuildLineIndex(ViewerDocument* document) {
  FreeLineIndex(document);
  if (document->visibleLines <= 0) return;
  SIZE_T bytes = static_cast<SIZE_T>(document->visibleLines) * sizeof(DisplayLine*);
  document->lineIndex = static_cast<DisplayLine**>(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (!document->lineIndex) return;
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

// Wrapping is not monotonic in the width: in a narrow pane the lines may fit once the bar
// has narrowed the text, and no longer fit once hiding the bar has widened it again. The
// layout for the width the bar leaves may run; one more inside that would only undo it.
constexpr BYTE MostNestedLayouts = 2;

struct LayoutDepth {
  explicit LayoutDepth(ViewerDocument* d) : document(d) { ++document->layoutDepth; }
  ~LayoutDepth() { --document->layoutDepth; }
  LayoutDepth(const LayoutDepth&) = delete;
  LayoutDepth& operator=(const LayoutDepth&) = delete;
  ViewerDocument* document;
};

}  // namespace

void LayoutDocument(ViewerDocument* document, HWND hwnd) {
  if (!document || document->layoutDepth >= MostNestedLayouts) return;
  LayoutDepth depth(document);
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
