// The viewer's document: the message file's bytes in one buffer, its chain of MIME parts
// and each part's chain of display lines, all referring to the text by offset.
#pragma once

#include "common/common.h"
#include "platform/win32.h"

enum LineKind : BYTE {
  BodyLine = 0,           // after the first empty line of its part
  MessageHeaderLine = 1,  // first part, before its first empty line
  PartHeaderLine = 2,     // any later part, before its first empty line
};

// One screen line: a piece of its part's text ending at a CR or a wrap point.
struct DisplayLine {
  DisplayLine* next;  // the part's following line; none for its last
  DWORD start;        // offset in the document's text
  WORD length;        // characters shown
  BYTE kind;          // LineKind
  BYTE visible;       // 1: drawn and counted in visibleLines
};

// One section of the message: the message itself up to its first boundary line, then
// one part per boundary line.
struct MessagePart {
  MessagePart* next;
  DWORD start;         // offset of the part's first character
  DWORD end;           // offset one past its last character
  DisplayLine* lines;  // none until the part is laid out
  BYTE visible;        // 1: its body (and in the first part its header) may show
  DWORD base64;        // 1: its Content-Transfer-Encoding names base64
};

// Where the display lines live: blocks of records taken in order, so that a layout of
// hundreds of thousands of lines costs a few allocations instead of one per line, and
// the lines of one part lie side by side. A new layout takes the records again from the
// first block; the blocks go back to the heap with the message.
struct DisplayLineBlock;
struct DisplayLineStore {
  DisplayLineBlock* first;    // oldest block; none until a line is taken
  DisplayLineBlock* current;  // the block lines are taken from
  DWORD used;                 // records taken from the current block
};

// The text the user selected, as offsets in the text: from the anchor (where the drag
// began) to the active end (where the pointer is); nothing is selected while they are
// equal. A selection of offsets survives a new wrapping of the same message.
struct TextSelection {
  DWORD anchor;
  DWORD active;
  BYTE dragging;  // 1 from the press of the left button to its release
  POINT pointer;  // where the pointer was last seen while dragging, in client coordinates
};

struct ViewerDocument {
  MessagePart* parts;  // none while nothing is loaded
  DWORD textSize;      // bytes in text: the file's size
  CHAR* text;          // the file's bytes as stored, no terminator; none while empty
  Str255 boundary;     // "--" and the boundary parameter in capitals; empty when none
  LONG visibleLines;   // visible display lines after the last layout
  LONG pageLines;      // whole display lines that fit the client height
  HFONT font;          // measured and drawn with; not owned
  LONG lineHeight;     // pixel height of one display line
  BYTE busy;           // 1 while a file is being loaded into the document
  DWORD flags;         // ViewFlags
  // The visible display lines in display order, built by every layout, so that a paint
  // at scroll position p starts at lineIndex[p] without walking the lines before it.
  // None when there was no memory for it: painting then walks the lines.
  DisplayLine** lineIndex;
  DWORD lineIndexCount;
  // Wheel movement not yet worth a notch (fine-grained wheels send less than WHEEL_DELTA).
  LONG wheelRest;
  DisplayLineStore lineStore;  // every part's display lines
  // The pane's client area, without the vertical bar, that the last layout was made
  // for: the size change that showing or hiding the bar causes finds its lines made.
  LONG layoutWidth;
  LONG layoutHeight;
  // Layouts that wrapped the whole text; it stays so that tests and the benchmark can
  // hold a message's opening to one.
  DWORD completeLayouts;
  TextSelection selection;  // emptied with the message and by a new layout of the switches
};

// A document with the stock variable-pitch font and lines 10 pixels high, zero
// elsewhere; none when memory is exhausted.
ViewerDocument* NewDocument();
// Releases the text buffer, every part with its display lines, and the boundary, and
// empties the selection; keeps the counts, the font, the line height, busy and the
// switches.
void ClearDocument(ViewerDocument* document);
// Releases everything and the record; the holder's reference becomes none.
void DestroyDocument(ViewerDocument*& document);

// Zero records (a part visible), or none when memory is exhausted. A display line comes
// from the store and stays its until the store is emptied or released.
MessagePart* NewMessagePart();
DisplayLine* NewDisplayLine(DisplayLineStore& store);
// Releases the whole chain of parts; the head becomes none. Their display lines belong
// to the store.
void FreeMessageParts(MessagePart*& head);
// Every line taken from the store counts as released; its blocks stay for the next
// layout to take the records again.
void EmptyDisplayLines(DisplayLineStore& store);
// The blocks go back to the heap.
void ReleaseDisplayLines(DisplayLineStore& store);
// Release the index of visible lines; the display lines themselves stay.
void FreeLineIndex(ViewerDocument* document);
