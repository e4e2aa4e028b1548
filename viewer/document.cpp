// Creation and release of the document, its parts and display lines. The text buffer and
// the index of visible lines come from virtual memory and go back as a whole; the small
// records use the heap, the display lines in blocks.
#include "viewer/document.h"

#include <new>

struct DisplayLineBlock {
  DisplayLineBlock* next;
  DWORD capacity;
  DisplayLine* lines;  // capacity records
};

namespace {

// The first block serves a short message; later ones double up to a size that stays
// well inside what the heap hands out without a mapping of its own.
constexpr DWORD FirstBlockLines = 256;
constexpr DWORD LargestBlockLines = 4096;

DisplayLineBlock* NewBlock(DWORD capacity) {
  DisplayLineBlock* block = new (std::nothrow) DisplayLineBlock{nullptr, capacity, nullptr};
  if (!block) return nullptr;
  block->lines = new (std::nothrow) DisplayLine[capacity];
  if (block->lines) return block;
  delete block;
  return nullptr;
}

// A block behind the current one, which is the last: the store has no room left.
DisplayLineBlock* AppendBlock(DisplayLineStore& store) {
  DWORD capacity = store.current ? store.current->capacity * 2 : FirstBlockLines;
  DisplayLineBlock* block = NewBlock(capacity < LargestBlockLines ? capacity : LargestBlockLines);
  if (!block) return nullptr;
  if (store.current)
    store.current->next = block;
  else
    store.first = block;
  return block;
}

}  // namespace

ViewerDocument* NewDocument() {
  ViewerDocument* document = new (std::nothrow) ViewerDocument{};
  if (!document) return nullptr;
  document->font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  document->lineHeight = 10;
  return document;
}

void ClearDocument(ViewerDocument* document) {
  if (!document) return;
  FreeLineIndex(document);
  if (document->text) VirtualFree(document->text, 0, MEM_RELEASE);
  document->text = nullptr;
  document->textSize = 0;
  FreeMessageParts(document->parts);
  ReleaseDisplayLines(document->lineStore);
  document->boundary = Str255();
  document->selection.anchor = document->selection.active = 0;
}

void DestroyDocument(ViewerDocument*& document) {
  if (!document) return;
  ClearDocument(document);
  delete document;
  document = nullptr;
}

MessagePart* NewMessagePart() {
  MessagePart* part = new (std::nothrow) MessagePart{};
  if (part) part->visible = 1;
  return part;
}

DisplayLine* NewDisplayLine(DisplayLineStore& store) {
  if (!store.current || store.used == store.current->capacity) {
    DisplayLineBlock* block = store.current && store.current->next ? store.current->next : AppendBlock(store);
    if (!block) return nullptr;
    store.current = block;
    store.used = 0;
  }
  DisplayLine* line = &store.current->lines[store.used++];
  *line = DisplayLine{};
  return line;
}

// Chains are released front to back without recursion: a message may have thousands of
// parts.
void FreeMessageParts(MessagePart*& head) {
  while (head) {
    MessagePart* next = head->next;
    delete head;
    head = next;
  }
}

void EmptyDisplayLines(DisplayLineStore& store) {
  store.current = store.first;
  store.used = 0;
}

void ReleaseDisplayLines(DisplayLineStore& store) {
  for (DisplayLineBlock* block = store.first; block;) {
    DisplayLineBlock* next = block->next;
    delete[] block->lines;
    delete block;
    block = next;
  }
  store = DisplayLineStore{};
}

void FreeLineIndex(ViewerDocument* document) {
  if (document->lineIndex) VirtualFree(document->lineIndex, 0, MEM_RELEASE);
  document->lineIndex = nullptr;
  document->lineIndexCount = 0;
}
