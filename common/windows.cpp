// The message centre's window routines, on top of the platform's message boxes and
// window positions.
#include "common/windows.h"

void ErrorBox(HWND owner, const Str255& text) {
  CText c(text);
  MessageBoxA(owner, c.chars, "Fehler", MB_OK | MB_ICONSTOP);
}

// Only an answer counts as consent: a box that could not be shown confirms nothing.
BOOL ConfirmBox(HWND owner, const Str255& text) {
  CText c(text);
  return MessageBoxA(owner, c.chars, "Best\xE4tigung", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// Integer division rounds toward zero, also when the window is larger than the desktop.
void CentreWindow(HWND window) {
  RECT desktop, own;
  if (!GetWindowRect(GetDesktopWindow(), &desktop) || !GetWindowRect(window, &own)) return;
  int left = ((desktop.right - desktop.left) - (own.right - own.left)) / 2;
  int top = ((desktop.bottom - desktop.top) - (own.bottom - own.top)) / 2;
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void InvalidateClient(HWND window) { InvalidateRect(window, nullptr, TRUE); }
