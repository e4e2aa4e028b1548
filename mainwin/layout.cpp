// Pane geometry and the splitter between the message list and the viewer. A band of
// SplitterBand pixels between the two shows the main window's own client area, where the
// north-south cursor invites a drag.
#include "mainwin/main_window.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

void LayoutPanes(HWND mainWindow, const SessionRecord* session) {
  RECT client;
  GetClientRect(mainWindow, &client);
  int W = Width(client), H = Height(client);
  int P = session->panelHeight, S = session->statusBarHeight, A = session->listHeight;
  MoveWindow(session->optionsPanel, 0, 0, W, P, TRUE);
  MoveWindow(session->statusBar, 0, P, W, S, TRUE);
  MoveWindow(session->messageList, 0, P + S, W, A, TRUE);
  int viewerTop = P + S + A + SplitterBand;
  MoveWindow(session->viewer, 0, viewerTop, W, H - viewerTop, TRUE);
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
  int top = session->panelHeight + session->statusBarHeight + session->listHeight;
  RECT band{0, top, client.right, top + SplitterBand};
  FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
  EndPaint(mainWindow, &ps);
}
