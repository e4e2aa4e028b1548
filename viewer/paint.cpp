// Painting the pane band by band. Every paint redraws the whole client area; the opaque
// text background and the fill behind each line are the only erasing.
#include "viewer/paint.h"

#include "viewer/selection.h"

namespace {

// TabbedTextOutA reports its width in 16 bits. A line is drawn in pieces short enough
// that no piece can be that wide, and only as far as the pane shows it, so a line of a
// million characters costs no more than the pane is wide.
constexpr LONG SafePieceWidth = 0x7FFF;
constexpr int LongestPiece = 256;

struct BandPainter {
  HDC dc;
  const ViewerDocument* document;
  RECT client;
  HBRUSH fill;
  int pieceLength;  // characters drawn per call
  TextRange selected;
  HBRUSH selectionFill;
  LONG lineEndWidth;  // of a selected line end: a blank
};

int PieceLength(HDC dc) {
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  LONG widest = LOWORD(GetTabbedTextExtentA(dc, "\t", 1, 0, nullptr));
  if (metrics.tmMaxCharWidth > widest) widest = metrics.tmMaxCharWidth;
  if (widest < 1) widest = 1;
  LONG n = SafePieceWidth / widest;
  return n < 1 ? 1 : n > LongestPiece ? LongestPiece : static_cast<int>(n);
}

// Draws `count` characters of the text from x on, in pieces, as far as the band shows
// them, and gives where the drawing ended.
LONG DrawPieces(const BandPainter& p, const CHAR* text, DWORD count, LONG x, const RECT& band) {
  for (DWORD done = 0; done < count && x < band.right;) {
    DWORD left = count - done;
    int n = left < static_cast<DWORD>(p.pieceLength) ? static_cast<int>(left) : p.pieceLength;
    x += LOWORD(TabbedTextOutA(p.dc, x, band.top, text + done, n, 0, nullptr, 0));
    done += n;
  }
  return x;
}

void UseTextColours(const BandPainter& p, const DisplayLine* line, bool selected) {
  if (selected) {
    SetTextColor(p.dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    SetBkColor(p.dc, GetSysColor(COLOR_HIGHLIGHT));
    return;
  }
  SetTextColor(p.dc, (p.document->flags & UseColour) ? KindColour(line->kind) : GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(p.dc, GetSysColor(COLOR_WINDOW));
}

// Draws the line at the band's left edge and gives the drawn width: where the text ends,
// or, when it reaches past the pane, a point at or beyond the band's right edge. Tab
// stops count from x = 0 in every piece, as for the whole line. The selected characters
// are drawn in the selection colours, and a selected line end as a blank's width of them
// behind the text, so that an empty line shows that it is part of the selection.
LONG DrawDisplayLine(const BandPainter& p, const DisplayLine* line, const RECT& band) {
  const CHAR* text = p.document->text + line->start;
  const DWORD end = line->start + line->length;
  const DWORD from = p.selected.from < line->start ? line->start : p.selected.from > end ? end : p.selected.from;
  const DWORD to = p.selected.to < from ? from : p.selected.to > end ? end : p.selected.to;
  LONG drawn = band.left;
  const DWORD bounds[4] = {line->start, from, to, end};
  for (int piece = 0; piece < 3; ++piece) {
    if (bounds[piece + 1] == bounds[piece]) continue;
    UseTextColours(p, line, piece == 1);
    drawn = DrawPieces(p, text + (bounds[piece] - line->start), bounds[piece + 1] - bounds[piece], drawn, band);
  }
  if (!p.selected.empty() && p.selected.from <= end && p.selected.to > end && drawn < band.right) {
    RECT lineEnd{drawn, band.top, drawn + p.lineEndWidth, band.bottom};
    FillRect(p.dc, &lineEnd, p.selectionFill);
    drawn = lineEnd.right;
  }
  return drawn;
}

void PaintBands(const BandPainter& p, int position) {
  const LONG height = p.document->lineHeight > 0 ? p.document->lineHeight : 1;
  BandLines lines = BandLinesFrom(p.document, position);
  for (RECT band{p.client.left, p.client.top, p.client.right, p.client.top + height}; band.top < p.client.bottom;
       OffsetRect(&band, 0, height)) {
    LONG drawn = band.left;
    if (const DisplayLine* line = NextBandLine(lines)) drawn = DrawDisplayLine(p, line, band);
    if (drawn < band.right) {
      RECT rest{drawn, band.top, band.right, band.bottom};
      FillRect(p.dc, &rest, p.fill);
    }
  }
}

void PaintDocument(HWND hwnd, HDC dc, const ViewerDocument* document) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  HGDIOBJ previousFont = SelectObject(dc, document->font);
  SIZE blank{};
  GetTextExtentPoint32A(dc, " ", 1, &blank);
  BandPainter p{dc,     document, RECT{}, GetSysColorBrush(COLOR_WINDOW), PieceLength(dc), SelectedRange(document->selection),
                GetSysColorBrush(COLOR_HIGHLIGHT), blank.cx > 0 ? blank.cx : 1};
  GetClientRect(hwnd, &p.client);
  PaintBands(p, GetScrollPos(hwnd, SB_VERT));
  SelectObject(dc, previousFont);
}

}  // namespace

DWORD FirstBandLine(const ViewerDocument* document, int position) {
  if (position <= 0) return 0;
  DWORD p = static_cast<DWORD>(position);
  return p < document->lineIndexCount ? p : document->lineIndexCount;
}

// Without the index the walk starts at the first part's first line and passes
// `position` visible lines, as the index would have counted them.
BandLines BandLinesFrom(const ViewerDocument* document, int position) {
  BandLines lines{document, FirstBandLine(document, position), document->parts,
                  document->parts ? document->parts->lines : nullptr};
  if (document->lineIndex) return lines;
  for (int skipped = 0; skipped < position; ++skipped)
    if (!NextBandLine(lines)) break;
  return lines;
}

const DisplayLine* NextBandLine(BandLines& lines) {
  const ViewerDocument* document = lines.document;
  if (document->lineIndex) return lines.next < document->lineIndexCount ? document->lineIndex[lines.next++] : nullptr;
  while (lines.part) {
    for (; lines.line; lines.line = lines.line->next) {
      if (!lines.line->visible) continue;
      const DisplayLine* found = lines.line;
      lines.line = lines.line->next;
      return found;
    }
    lines.part = lines.part->next;
    lines.line = lines.part ? lines.part->lines : nullptr;
  }
  return nullptr;
}

COLORREF KindColour(BYTE kind) {
  switch (kind) {
    case MessageHeaderLine: return RGB(0, 0, 255);
    case PartHeaderLine: return RGB(255, 0, 0);
    default: return GetSysColor(COLOR_WINDOWTEXT);
  }
}

void PaintViewer(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  auto* document = reinterpret_cast<const ViewerDocument*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (dc && document) PaintDocument(hwnd, dc, document);
  EndPaint(hwnd, &ps);
}
