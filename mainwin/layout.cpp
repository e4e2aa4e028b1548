// Pane geometry and the splitter between the message list and the viewer. A band of
// SplitterBand pixels between the two shows the main window's own client area, where the
// north-south cursor invites a drag.
#include <cstdint>

#include "mainwin/main_window.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The list height comes from the settings file as it stands, 2147483647 included: the
// sums below it are taken wide and held to the range of a coordinate, so such a list
// pushes the viewer out of the window instead of wrapping round to its top.
int Coordinate(int64_t value) {
  constexpr int64_t low = INT32_MIN, high = INT32_MAX;
  return static_cast<int>(value < low ? low : value > high ? high : value);
}

int ViewerTop(const SessionRecord* session) {
  return Coordinate(int64_t{session->panelHeight} + session->statusBarHeight + session->listHeight + SplitterBand);
}

}  // namespace

void LayoutPanes(HWND mainWindow, const SessionRecord* session) {
  RECT client;
  GetClientRect(mainWindow, &client);
  int W = Width(client), H = Height(client);
  int P = session->panelHeight, S = session->statusBarHeight, A = session->listHeight;
  MoveWindow(session->optionsPanel, 0, 0, W, P, TRUE);
  MoveWindow(session->statusBar, 0, P, W, S, TRUE);
  MoveWindow(session->messageList, 0, P + S, W, A, TRUE);
  int viewerTop = ViewerTop(session);
  MoveWindow(session->viewer, 0, viewerTop, W, Coordinate(int64_t{H} - viewerTop), TRUE);
  InvalidateRect(mainWindow, nullptr, FALSE);
}

// While dragging, the list ends where the pointer is, held between 80 pixels from the top
// and 40 from the bottom (the lower limit wins in a low window).
LRESULT SplitterMouseMove(HWND mainWindow, SessionRecord* session, LPARAM lp) {
  if (!Dragging) return 0;
  int y = static_cast<short>(HIWORD(lp));
  RECT client;
  GetClientRect(mainWindow, &client);
  if (y < 80) y = 80;
  if (y > Height(client) - 40) y = Height(client) - 40;
  session->listHeight = y - session->panelHeight - session->statusBarHeight;
  PostMessageA(mainWindow, WM_SIZE, 0, 0);
  return 0;
}

// The window draws only the splitter band; the panes cover the rest.
void PaintMainWindow(HWND mainWindow, const SessionRecord* session) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(mainWindow, &ps);
  RECT client;
  GetClientRect(mainWindow, &client);
  int bottom = ViewerTop(session);
  RECT band{0, Coordinate(int64_t{bottom} - SplitterBand), client.right, bottom};
  FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
  EndPaint(mainWindow, &ps);
}
