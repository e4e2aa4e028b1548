// A program on the layer that copies its first argument (Windows-1252) to the clipboard
// from an edit control and ends as programs end, returning from main.
#include <cstring>

#include "platform/win32.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HWND w = CreateWindowExA(0, "Edit", argv[1], WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 200, 30, nullptr,
                           nullptr, nullptr, nullptr);
  if (!w) return 3;
  SendMessageA(w, EM_SETSEL, 0, -1);
  SendMessageA(w, WM_COPY, 0, 0);
  DestroyWindow(w);
  return IsClipboardFormatAvailable(CF_TEXT) ? 0 : 4;
}
