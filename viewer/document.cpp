// Creation and release of the document, its parts and display lines. The text buffer and
// the index of visible lines come from virtual memory and go back as a whole; the small
// records use the heap.
#include "viewer/document.h"

#include <new>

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
  document->boundary = Str255();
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

DisplayLine* NewDisplayLine() { return new (std::nothrow) DisplayLine{}; }

// Chains are released front to back without recursion: a large message has hundreds of
// thousands of lines.
void FreeMessageParts(MessagePart*& head) {
  while (head) {
    MessagePart* next = head->next;
    FreeDisplayLines(head->lines);
    delete head;
    head = next;
  }
}

void FreeDisplayLines(DisplayLine*& head) {
  while (head) {
    DisplayLine* next = head->next;
    delete head;
    head = next;
  }
}

void FreeLineIndex(ViewerDocument* document) {
  if (document->lineIndex) VirtualFree(document->lineIndex, 0, MEM_RELEASE);
  document->lineIndex = nullptr;
  document->lineIndexCount = 0;
}
