// The selection's geometry and text: hit testing a point against the display lines in
// the document's font, the bytes of a range without the hidden lines, and finding a text
// where it shows. Offsets, not lines, are what a selection holds.
#include "viewer/selection.h"

#include <algorithm>

#include "viewer/paint.h"

namespace {

// The character boundary of the line nearest to x, the text measured from x = 0 with
// the tab stops of painting.
DWORD OffsetInLine(const ViewerDocument* document, const LineMeter& meter, const DisplayLine* line, LONG x) {
  const CHAR* text = document->text + line->start;
  int64_t width = 0;
  for (DWORD i = 0; i < line->length; ++i) {
    int64_t next = Advanced(meter, width, static_cast<BYTE>(text[i]));
    if (x < width + (next - width + 1) / 2) return line->start + i;
    width = next;
  }
  return line->start + line->length;
}

const DisplayLine* LastVisibleLine(const ViewerDocument* document) {
  if (document->lineIndex) return document->lineIndexCount ? document->lineIndex[document->lineIndexCount - 1] : nullptr;
  const DisplayLine* last = nullptr;
  BandLines lines = BandLinesFrom(document, 0);
  while (const DisplayLine* line = NextBandLine(lines)) last = line;
  return last;
}

DWORD LineEnd(const DisplayLine* line) { return line->start + line->length; }

// Whether the byte is drawn: on a visible line, or the blank at which wrapping split a
// text line between two visible lines.
bool IsShown(const ViewerDocument* document, DWORD offset) {
  LONG index = VisibleLineBefore(document, offset);
  if (index < 0) return false;
  const DisplayLine* line = VisibleLineAt(document, static_cast<DWORD>(index));
  if (offset < LineEnd(line)) return true;
  if (offset != LineEnd(line) || document->text[offset] != ' ') return false;
  const DisplayLine* next = VisibleLineAt(document, static_cast<DWORD>(index) + 1);
  return next && next->start == offset + 1;
}

// Where the text of a line runs on to: the next line's start, so that its end of line
// (the blank or CR and the line feeds skipped after it) goes with it.
DWORD ExtentEnd(const ViewerDocument* document, const MessagePart* part, const DisplayLine* line) {
  if (line->next) return line->next->start;
  if (part->next) return part->next->start;
  return document->textSize;
}

}  // namespace

TextRange SelectedRange(const TextSelection& selection) {
  return selection.anchor <= selection.active ? TextRange{selection.anchor, selection.active}
                                              : TextRange{selection.active, selection.anchor};
}

void ClearSelection(ViewerDocument* document) {
  document->selection.anchor = document->selection.active = 0;
}

const DisplayLine* VisibleLineAt(const ViewerDocument* document, DWORD index) {
  if (document->lineIndex) return index < document->lineIndexCount ? document->lineIndex[index] : nullptr;
  BandLines lines = BandLinesFrom(document, 0);
  for (DWORD i = 0; i < index; ++i)
    if (!NextBandLine(lines)) return nullptr;
  return NextBandLine(lines);
}

LONG VisibleLineBefore(const ViewerDocument* document, DWORD offset) {
  if (document->lineIndex) {
    DisplayLine** begin = document->lineIndex;
    DisplayLine** end = begin + document->lineIndexCount;
    auto after = std::upper_bound(begin, end, offset, [](DWORD o, const DisplayLine* line) { return o < line->start; });
    return static_cast<LONG>(after - begin) - 1;
  }
  LONG index = -1, i = 0;
  BandLines lines = BandLinesFrom(document, 0);
  for (const DisplayLine* line; (line = NextBandLine(lines)) && line->start <= offset; ++i) index = i;
  return index;
}

DWORD OffsetAtPoint(const ViewerDocument* document, const LineMeter& meter, const RECT& client, int position,
                    POINT point) {
  if (!document->text) return 0;
  const LONG height = document->lineHeight > 0 ? document->lineHeight : 1;
  const LONG wholeBands = (client.bottom - client.top) / height;
  LONG band = 0;
  if (point.y >= client.bottom)
    band = wholeBands > 0 ? wholeBands - 1 : 0;
  else if (point.y > client.top)
    band = (point.y - client.top) / height;
  const DWORD first = document->lineIndex ? FirstBandLine(document, position) : static_cast<DWORD>(std::max(position, 0));
  const DisplayLine* line = VisibleLineAt(document, first + static_cast<DWORD>(band));
  if (!line) {
    const DisplayLine* last = LastVisibleLine(document);
    return last ? LineEnd(last) : 0;
  }
  if (point.x >= client.right - 1) return LineEnd(line);
  return OffsetInLine(document, meter, line, point.x - client.left);
}

std::string SelectedText(const ViewerDocument* document) {
  const TextRange range = SelectedRange(document->selection);
  std::string out;
  if (range.empty() || !document->text) return out;
  for (const MessagePart* part = document->parts; part; part = part->next)
    for (const DisplayLine* line = part->lines; line; line = line->next) {
      if (!line->visible) continue;
      const DWORD from = std::max(range.from, line->start);
      const DWORD to = std::min({range.to, ExtentEnd(document, part, line), document->textSize});
      if (from < to) out.append(document->text + from, to - from);
    }
  return out;
}

TextRange FindShownText(const ViewerDocument* document, const TextPattern& pattern, DWORD from) {
  if (!document->text || pattern.empty()) return TextRange{0, 0};
  const std::string_view text(document->text, document->textSize);
  for (size_t at = pattern.FindIn(text, from); at != TextPattern::npos; at = pattern.FindIn(text, at + 1)) {
    const DWORD begin = static_cast<DWORD>(at), last = static_cast<DWORD>(at + pattern.size() - 1);
    if (IsShown(document, begin) && IsShown(document, last)) return TextRange{begin, last + 1};
  }
  return TextRange{0, 0};
}
