// Pane geometry and the splitter between the message list and the viewer. A band of
// SplitterBand pixels between the two shows the main window's own client area, where the
// north-south cursor invites a drag.
#include <cstdint>

#include "mainwin/main_window.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The list height comes from the settings file as it stands, 2147483647 included, so
// the sums below it are taken wide and held to the range of a coordinate.
int Coordinate(int64_t value) {
  constexpr int64_t low = INT32_MIN, high = INT32_MAX;
  return static_cast<int>(value < low ? low : value > high ? high : value);
}

// How far the splitter may go: the list ends at least ListEndFromTop pixels below the
// window's top and at least ListEndFromBottom above its bottom.
constexpr int ListEndFromTop = 80;
constexpr int ListEndFromBottom = 40;

// Where the list ends for a wanted end y: held between the two limits, the lower one
// winning in a low window.
int HeldListEnd(int64_t y, int clientHeight) {
  if (y < ListEndFromTop) y = ListEndFromTop;
  if (y > clientHeight - ListEndFromBottom) y = clientHeight - ListEndFromBottom;
  return Coordinate(y);
}

// The list as the window shows it: the record keeps the height the user dragged or the
// settings gave, and a window too low for it shows as much as a drag could reach in it,
// so the viewer never disappears below the list.
int ShownListHeight(const SessionRecord* session, int clientHeight) {
  int64_t above = int64_t{session->panelHeight} + session->statusBarHeight;
  int64_t shown = HeldListEnd(above + session->listHeight, clientHeight) - above;
  return Coordinate(shown < 0 ? 0 : shown);
}

int ViewerTop(const SessionRecord* session, int clientHeight) {
  return Coordinate(int64_t{session->panelHeight} + session->statusBarHeight + ShownListHeight(session, clientHeight) +
                    SplitterBand);
}

}  // namespace

void LayoutPanes(HWND mainWindow, const SessionRecord* session) {
  RECT client;
  GetClientRect(mainWindow, &client);
  int W = Width(client), H = Height(client);
  int P = session->panelHeight, S = session->statusBarHeight;
  MoveWindow(session->optionsPanel, 0, 0, W, P, TRUE);
  MoveWindow(session->statusBar, 0, P, W, S, TRUE);
  MoveWindow(session->messageList, 0, P + S, W, ShownListHeight(session, H), TRUE);
  int viewerTop = ViewerTop(session, H);
  MoveWindow(session->viewer, 0, viewerTop, W, Coordinate(int64_t{H} - viewerTop), TRUE);
  InvalidateRect(mainWindow, nullptr, FALSE);
}

// While dragging, the list ends where the pointer is, within the limits above.
LRESULT SplitterMouseMove(HWND mainWindow, SessionRecord* session, LPARAM lp) {
  if (!session->dragging) return 0;
  RECT client;
  GetClientRect(mainWindow, &client);
  int y = HeldListEnd(static_cast<short>(HIWORD(lp)), Height(client));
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
  int bottom = ViewerTop(session, Height(client));
  RECT band{0, Coordinate(int64_t{bottom} - SplitterBand), client.right, bottom};
  FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
  EndPaint(mainWindow, &ps);
}
