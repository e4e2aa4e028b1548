// Wrapping the parts into display lines: only blanks are break candidates; a CR ends a
// line; the text after a part's last line end stays in an open line that is never shown.
#include "viewer/layout.h"

#include <limits>

namespace {

// Pixels kept free at the pane's right edge.
constexpr LONG WrapMargin = 16;

// The bytes the wrapping acts on; every other byte only adds its advance to its line.
constexpr bool IsExamined(BYTE b) { return b == '\n' || b == '\t' || b == '\r' || b == ' '; }
// What the scan adds for a byte the wrapping acts on: a mark, never an advance.
constexpr int32_t ExaminedMark = -1;

struct WrapState {
  ViewerDocument* document;
  MessagePart* part;
  DisplayLine* line;  // the line being filled: the last of the part's chain
  BYTE kind;          // LineKind given to each new line
  bool textLineStart;  // the current line begins a line of the file, not a wrapped piece
  bool hasCandidate;
  DWORD candidate;    // the last blank at which the line may be wrapped
  int64_t width;      // of the current line from its start up to the byte examined
  LONG wrapWidth;
  LONG mostVisible;   // the wrapping stops once more lines than this are visible
  bool stopped;
  LineMeter meter;
  int32_t step[256];  // per byte: its advance, or ExaminedMark
};

bool IsVisible(const WrapState& s, BYTE kind) {
  switch (kind) {
    case MessageHeaderLine: return !(s.document->flags & HideHeader) && s.part->visible;
    case PartHeaderLine: return true;
    default: return s.part->visible != 0;
  }
}

// A line that was just begun at `start`; its width so far is 0.
void BeginLine(WrapState& s, DisplayLine* line, DWORD start) {
  line->start = start;
  line->kind = s.kind;
  line->visible = IsVisible(s, s.kind) ? 1 : 0;
  if (line->visible && ++s.document->visibleLines > s.mostVisible) s.stopped = true;
  s.line = line;
  s.hasCandidate = false;
  s.width = 0;
}

// Appends a line begun at `start`, which begins a line of the file when `textLineStart`
// is set. False when none can be created: the part's wrapping then ends where it stands.
bool AppendLine(WrapState& s, DWORD start, bool textLineStart) {
  DisplayLine* line = NewDisplayLine(s.document->lineStore);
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
  bool tooWide = s.hasCandidate && s.width > s.wrapWidth;
  if (tooWide && !CloseLineAt(s, s.candidate, Closing::AtWrap)) return false;
  return CloseLineAt(s, i, Closing::AtLineEnd);
}

// At a blank a width equal to the wrap width is too wide: the line is closed at the
// break candidate, or at this blank when there is none. After a break at the candidate
// the new line holds the word behind it, which is measured once more from the new
// start, and this blank, which is no break candidate of the new line.
bool AtBlank(WrapState& s, DWORD i) {
  if (s.width < s.wrapWidth) {
    s.hasCandidate = true;
    s.candidate = i;
    s.width += s.meter.advance[BYTE{' '}];
    return true;
  }
  if (!s.hasCandidate) return CloseLineAt(s, i, Closing::AtWrap);
  const DWORD from = s.candidate + 1;
  if (!CloseLineAt(s, s.candidate, Closing::AtWrap)) return false;
  s.width = MeasureLine(s.meter, s.document->text + from, i - from) + s.meter.advance[BYTE{' '}];
  return true;
}

// One of the bytes the wrapping acts on. False when the part's wrapping ends here.
bool ExamineByte(WrapState& s, DWORD i) {
  switch (s.document->text[i]) {
    case '\n':  // skipped at the line's start, elsewhere a character of the line
      if (i == s.line->start)
        s.line->start = i + 1;
      else
        s.width += s.meter.advance[BYTE{'\n'}];
      return true;
    case '\t': s.width = NextTabStop(s.width, s.meter.tabStep); return true;
    case '\r': return AtCR(s, i);
    default: return AtBlank(s, i);
  }
}

// Adds the advances of the bytes from i on up to the next byte the wrapping acts on and
// gives its offset, or `end`. The width stays in a local: the text is bytes, which the
// compiler must otherwise assume to alias it.
DWORD AddAdvances(const WrapState& s, const BYTE* text, DWORD i, DWORD end, int64_t& width) {
  int64_t w = width;
  for (; i < end; ++i) {
    int32_t step = s.step[text[i]];
    if (step == ExaminedMark) break;
    w += step;
  }
  width = w;
  return i;
}

void WrapPart(WrapState& s, MessagePart* part) {
  s.part = part;
  if (part->base64) part->visible = (s.document->flags & ShowBase64) ? 1 : 0;
  DisplayLine* first = NewDisplayLine(s.document->lineStore);
  if (!first) return;
  part->lines = first;
  s.textLineStart = true;
  BeginLine(s, first, part->start);
  const BYTE* text = reinterpret_cast<const BYTE*>(s.document->text);
  for (DWORD i = part->start; !s.stopped; ++i) {
    i = AddAdvances(s, text, i, part->end, s.width);
    if (i >= part->end || !ExamineByte(s, i)) return;
  }
}

// Every part's lines anew for that wrap width. False when the wrapping stopped because
// more than `mostVisible` lines were visible; the lines are then incomplete.
bool WrapParts(ViewerDocument* document, const LineMeter& meter, LONG clientWidth, LONG mostVisible) {
  WrapState s{};
  s.document = document;
  s.wrapWidth = clientWidth - WrapMargin;
  s.mostVisible = mostVisible;
  s.meter = meter;
  for (int b = 0; b < 256; ++b) s.step[b] = IsExamined(static_cast<BYTE>(b)) ? ExaminedMark : s.meter.advance[b];
  EmptyDisplayLines(document->lineStore);
  document->visibleLines = 0;
  for (MessagePart* part = document->parts; part; part = part->next) part->lines = nullptr;
  s.kind = MessageHeaderLine;
  for (MessagePart* part = document->parts; part && !s.stopped; part = part->next) {
    WrapPart(s, part);
    s.kind = PartHeaderLine;
  }
  if (s.stopped) return false;
  ++document->completeLayouts;
  return true;
}

// The visible lines in display order. Without memory for it the lines stay as they are
// and painting finds them by walking the chains.
void BuildLineIndex(ViewerDocument* document) {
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

bool VerticalBarShown(HWND hwnd) {
  int low = 0, high = 0;
  GetScrollRange(hwnd, SB_VERT, &low, &high);
  return high > low;
}

// The client area of that size, with the bar's width given back while the bar shows.
PaneArea AreaOf(HWND hwnd, LONG clientWidth, LONG clientHeight) {
  const bool hasBar = (GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL) != 0;
  const LONG barWidth = hasBar ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  return PaneArea{clientWidth + (hasBar && VerticalBarShown(hwnd) ? barWidth : 0), clientHeight, barWidth};
}

}  // namespace

FontMeasures MeasuresOf(HDC dc) {
  FontMeasures font{NewLineMeter(dc), HIWORD(GetTabbedTextExtentA(dc, "A", 1, 0, nullptr))};
  if (font.lineHeight == 0) font.lineHeight = 1;
  return font;
}

// Whether the bar shows is known once one line more than a page is visible: the wrapping
// for the full width stops there, and the text is wrapped whole once, for the width the
// bar leaves. The bar's state follows the lines that are kept: when the narrower lines
// happen to fit the page, the bar stays hidden and they are shown in the full width.
bool WrapDocument(ViewerDocument* document, const FontMeasures& font, const PaneArea& area) {
  document->lineHeight = font.lineHeight;
  document->pageLines = area.height / font.lineHeight;
  FreeLineIndex(document);  // nothing refers to the lines while they are made anew
  const LONG mostVisible = area.barWidth > 0 ? document->pageLines : std::numeric_limits<LONG>::max();
  if (!WrapParts(document, font.meter, area.width, mostVisible))
    WrapParts(document, font.meter, area.width - area.barWidth, std::numeric_limits<LONG>::max());
  BuildLineIndex(document);
  document->layoutWidth = area.width;
  document->layoutHeight = area.height;
  return document->visibleLines > document->pageLines;
}

// The range is set once, after the lines are made: the size change it causes when the
// bar shows or goes finds the lines made for the pane's area and lays out nothing.
void LayoutDocument(ViewerDocument* document, HWND hwnd) {
  if (!document) return;
  if (!document->text) {
    LayoutEmpty(document, hwnd);
    return;
  }
  RECT client{};
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  HGDIOBJ previousFont = SelectObject(dc, document->font);
  const FontMeasures font = MeasuresOf(dc);
  SelectObject(dc, previousFont);
  ReleaseDC(hwnd, dc);
  WrapDocument(document, font, AreaOf(hwnd, client.right - client.left, client.bottom - client.top));
  SetScrollRange(hwnd, SB_VERT, 0, document->visibleLines - document->pageLines, TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void LayoutForClientSize(ViewerDocument* document, HWND hwnd, LONG clientWidth, LONG clientHeight) {
  if (!document) return;
  const PaneArea area = AreaOf(hwnd, clientWidth, clientHeight);
  const bool linesMade = document->text && document->parts && document->parts->lines;
  if (linesMade && area.width == document->layoutWidth && area.height == document->layoutHeight) return;
  LayoutDocument(document, hwnd);
}
