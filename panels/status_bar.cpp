// The status bar's class, creation and window procedure.
#include "panels/panels.h"

#include "common/common.h"

namespace {

LRESULT CALLBACK StatusBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      // The session serves only as a sign that creation is complete. Without it DefWindowProcA
      // handles the paint and validates the window.
      if (!GetWindowLongPtrA(hwnd, GWLP_USERDATA)) break;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      // The brush belongs to the system and must not be deleted.
      FillRect(dc, &r, GetSysColorBrush(COLOR_INACTIVECAPTIONTEXT));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return 0;
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

WNDCLASSA StatusBarClassDescription() { return DescribePaneClass(StatusBarClassName, StatusBarProc); }

// Global as the exit chain is: it lives from the library's load to its unload.
PaneClass StatusBarClass{StatusBarClassName, StatusBarClassDescription, UnregisterStatusBarClass, nullptr};

}  // namespace

BOOL RegisterStatusBarClass() { return RegisterPaneClass(StatusBarClass); }

// Takes no arguments, so that StatusBarClass can hold it as a plain procedure.
void UnregisterStatusBarClass() { UnregisterPaneClass(StatusBarClass); }

// Returns null without a session or when the window cannot be created. The session is attached
// only after creation, so StatusBarProc must cope with messages that arrive earlier.
HWND CreateStatusBar(HWND mainWindow, SessionRecord* session) {
  if (!session) return nullptr;
  HWND bar = CreateWindowExA(0, StatusBarClassName, nullptr, WS_CHILD | WS_VISIBLE, FirstPaneLeft, FirstPaneTop,
                             FirstPaneWidth, FirstPaneHeight, mainWindow,
                             nullptr, LibraryInstance, nullptr);
  if (bar) SetWindowLongPtrA(bar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(session));
  return bar;
}
