// Copying the selection: its bytes as the file holds them, line ends and all. A text
// on the clipboard ends at its first NUL, so a NUL byte of the message goes over as a
// blank, and the text after it is not lost.
#include "viewer/copy_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "viewer/selection.h"

namespace {

std::string TextToHand(const ViewerDocument* document) {
  std::string text = SelectedText(document);
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

HGLOBAL GlobalText(const std::string& text) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!memory) return nullptr;
  char* bytes = static_cast<char*>(GlobalLock(memory));
  if (!bytes) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(bytes, text.data(), text.size());
  bytes[text.size()] = '\0';
  GlobalUnlock(memory);
  return memory;
}

}  // namespace

// Data the clipboard took belongs to it; data it refused is still ours to free.
BOOL CopySelection(HWND hwnd, const ViewerDocument* document) {
  const std::string text = TextToHand(document);
  if (text.empty()) return FALSE;
  HGLOBAL memory = GlobalText(text);
  if (!memory) return FALSE;
  if (!OpenClipboard(hwnd)) {
    GlobalFree(memory);
    return FALSE;
  }
  EmptyClipboard();
  const bool taken = SetClipboardData(CF_TEXT, memory) != nullptr;
  CloseClipboard();
  if (!taken) GlobalFree(memory);
  return taken ? TRUE : FALSE;
}

void OfferSelection(HWND hwnd, const ViewerDocument* document) {
  const std::string text = TextToHand(document);
  if (!text.empty()) XrSetPrimaryText(hwnd, text.data(), text.size());
}
