// The document rules, checked record by record.
#include "robust/oracles/document_rules.h"

#include <cstring>

namespace oracle {
namespace {

// A part header line is visible whatever the switches say, so a part hidden for being base64 still
// shows its header. Message header lines need both the header switch and a visible part.
bool LineVisible(const ViewerDocument* d, const MessagePart* part, const DisplayLine* line) {
  switch (line->kind) {
    case MessageHeaderLine: return !(d->flags & HideHeader) && part->visible;
    case PartHeaderLine: return true;
    default: return part->visible != 0;
  }
}

// The bytes from the end of one line to the start of the next line of its part.
bool PlainGap(const ViewerDocument* d, DWORD from, DWORD to) {
  if (from == to) return true;  // a run too long for one line goes on in the next
  const char c = d->text[from];
  // Only the first byte of the gap may be a blank or CR, and the rest must be line feeds. A gap of
  // "\r\n" passes, while two blanks or two CRs count as lost text.
  if (c != ' ' && c != '\r') return false;
  for (DWORD i = from + 1; i < to; ++i)
    if (d->text[i] != '\n') return false;
  return true;
}

// An empty line of the file: a line that begins one (the part's first, or one after a CR)
// and is closed by the CR right at its start. Pieces that wrapping cuts never are.
bool EmptyTextLine(const ViewerDocument* d, const DisplayLine* line, bool beginsTextLine) {
  // The test for a next line comes before the read of the text, because a part's last line may
  // start at the very end of the text, where no byte is left to look at.
  return beginsTextLine && line->length == 0 && line->next && d->text[line->start] == '\r';
}

// Walks the lines of one part and adds its visible ones to the caller's total. It indexes the text
// up to the part's end, so DocumentFault must have checked the part's range first.
std::string PartLinesFault(const ViewerDocument* d, const MessagePart* part, bool first, DWORD& visible) {
  const DisplayLine* line = part->lines;
  if (!line) return "a part without lines";
  if (line->start < part->start) return "a part's first line starts before it";
  for (DWORD i = part->start; i < line->start; ++i)
    if (d->text[i] != '\n') return "text before a part's first line";
  bool beginsTextLine = true, inHeader = true;
  for (; line; line = line->next) {
    if (line->start < part->start || line->start + line->length > part->end) return "a line outside its part";
    if (line->kind > PartHeaderLine) return "a line of no kind";
    // Only the first part may hold message header lines, and only later parts may hold part header
    // lines.
    if (first ? line->kind == PartHeaderLine : line->kind == MessageHeaderLine) return "a header line in the wrong part";
    // The kind is compared before inHeader changes, so the empty line that closes the header still
    // has to be of a header kind; body kinds start with the line after it.
    if ((line->kind != BodyLine) != inHeader)
      return inHeader ? "the header ends before its empty line" : "a header line after the header's end";
    if (EmptyTextLine(d, line, beginsTextLine)) inHeader = false;
    // Works out the state for the next line. In "a\r\n\r\nb" the first line ends at 1 and the next
    // starts at 3, so that one begins a line of the file. When the next starts exactly where this
    // one ends, it is a wrapped piece, even if a CR stands there.
    beginsTextLine = line->next && line->next->start > line->start + line->length &&
                     d->text[line->start + line->length] == '\r';
    if (line->visible != (LineVisible(d, part, line) ? 1 : 0)) return "visibility against the switches";
    if (line->visible) ++visible;
    if (!line->next) return line->length == 0 ? "" : "the open line at a part's end has a length";
    // This has to come before PlainGap: with the start before the end its loop would not run, and
    // a blank or CR at that place would let the overlap pass.
    if (line->next->start < line->start + line->length) return "lines out of order";
    if (!PlainGap(d, line->start + line->length, line->next->start)) return "text lost between two lines";
  }
  return "";
}

}  // namespace

std::string DocumentFault(const ViewerDocument* d, std::string_view file) {
  if (!d) return "no document";
  if (file.empty()) {
    if (d->text || d->textSize || d->parts) return "an empty file left text or parts";
    if (d->visibleLines || d->lineIndexCount) return "an empty document has lines";
    return "";
  }
  if (!d->text || d->textSize != file.size()) return "the text is not the file's size";
  if (std::memcmp(d->text, file.data(), file.size()) != 0) return "the text differs from the file";
  if (!d->parts) return "a text without parts";
  DWORD visible = 0, previousEnd = 0;
  bool first = true;
  for (const MessagePart* part = d->parts; part; part = part->next, first = false) {
    // Parts need not touch: text between two parts is allowed, only overlap is a fault.
    if (part->start > part->end || part->end > d->textSize) return "a part outside the text";
    if (part->start < previousEnd) return "parts overlap";
    if (part->visible != ((!part->base64 || (d->flags & ShowBase64)) ? 1 : 0)) return "part visibility";
    previousEnd = part->end;
    std::string fault = PartLinesFault(d, part, first, visible);
    if (!fault.empty()) return fault;
  }
  // The sign is tested before the cast, since -1 would turn into 4294967295 as a DWORD.
  if (d->visibleLines < 0 || static_cast<DWORD>(d->visibleLines) != visible) return "visibleLines miscounted";
  // Without memory for it there is no index, and painting walks the lines.
  if (d->lineIndex ? d->lineIndexCount != visible : d->lineIndexCount != 0) return "the line index misses lines";
  for (DWORD i = 0; i < d->lineIndexCount; ++i)
    if (!d->lineIndex[i]->visible) return "an invisible line in the index";
  return "";
}

std::string PaintEveryPosition(HWND pane) {
  const auto* d = reinterpret_cast<const ViewerDocument*>(GetWindowLongPtrA(pane, GWLP_USERDATA));
  if (!d) return "no document";
  SendMessageA(pane, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
  UpdateWindow(pane);
  if (GetScrollPos(pane, SB_VERT) != 0) return "the thumb did not go to 0";
  int low = 0, high = 0;
  GetScrollRange(pane, SB_VERT, &low, &high);
  // A document without text has the empty range 0 .. 0.
  const int largest = d->text ? d->visibleLines - d->pageLines : 0;
  // With 40 visible lines and 25 to a page the largest position is 15. With 10 lines it is -15;
  // then the loop below does not run and the view must stay at 0.
  if (low != 0 || high != largest) return "the scroll range is not 0 .. visibleLines - pageLines";
  for (int position = 0; position < high; ++position) {
    SendMessageA(pane, WM_VSCROLL, SB_LINEDOWN, 0);
    UpdateWindow(pane);
    if (GetScrollPos(pane, SB_VERT) != position + 1) return "a line step did not move the view by one";
  }
  // One step more than the range holds, to see that the view stays at its end.
  SendMessageA(pane, WM_VSCROLL, SB_LINEDOWN, 0);
  UpdateWindow(pane);
  if (GetScrollPos(pane, SB_VERT) != (high > 0 ? high : 0)) return "a line step went past the largest position";
  return "";
}

std::string PaintSampledPositions(HWND pane) {
  const auto* d = reinterpret_cast<const ViewerDocument*>(GetWindowLongPtrA(pane, GWLP_USERDATA));
  if (!d) return "no document";
  int low = 0, high = 0;
  GetScrollRange(pane, SB_VERT, &low, &high);
  // In a short document some of these are negative or repeated, which the clamping of the expected
  // value covers.
  for (int position : {0, 1, high / 2, high - 1, high, high + 1}) {
    SetScrollPos(pane, SB_VERT, position, TRUE);
    // Setting the scroll bar directly sends the pane no scroll message, so the whole pane is
    // invalidated to give UpdateWindow something to paint.
    InvalidateRect(pane, nullptr, TRUE);
    UpdateWindow(pane);
    int expected = position < 0 ? 0 : position > high ? (high > 0 ? high : 0) : position;
    if (GetScrollPos(pane, SB_VERT) != expected) return "the position is not kept inside the range";
  }
  return "";
}

}  // namespace oracle
