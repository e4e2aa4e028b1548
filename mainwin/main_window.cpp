// The main window: class registration and creation with its panes (the start-up chain),
// and the window procedure for everything but commands and keys.
#include "mainwin/main_window.h"

#include "common/common.h"
#include "mailstore/mailstore.h"
#include "panels/panels.h"
#include "viewer/viewer.h"

bool LoopEnd = false;
bool Dragging = false;

namespace {

constexpr DWORD MainWindowStyle = WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE;
// Child, visible, with a border and both scroll bars. The low word is the class's own;
// "xMail" reads none of it, and the pane carries its bit 0x40 as it always has.
constexpr DWORD ViewerStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | 0x40;
static_assert(ViewerStyle == 0x50B00040);

WNDCLASSA MainWindowClass = {CS_DBLCLKS, MainWindowProc, 0, 4, nullptr, nullptr, nullptr, nullptr, nullptr,
                             MainWindowClassName};

HINSTANCE HostInstance(const SessionRecord* session) { return HostInstanceHandle(session->host->hostInstance); }

bool RegisterMainWindowClass(const SessionRecord* session) {
  MainWindowClass.hInstance = HostInstance(session);
  MainWindowClass.hCursor = LoadCursorA(nullptr, IDC_SIZENS);
  MainWindowClass.hIcon = LoadIconA(LibraryInstance, XrResourceName);
  return RegisterClassA(&MainWindowClass) != 0;
}

void CreatePanes(HWND main, SessionRecord* session) {
  session->statusBar = CreateStatusBar(main, session);
  session->viewer = CreateWindowExA(0, ViewerClassName, nullptr, ViewerStyle, 0, 50, 400, 200, main, nullptr,
                                    LibraryInstance, nullptr);
  session->messageList = CreateMessageList(main, session);
  session->optionsPanel = CreateOptionsPanel(main, session);
  SetMenu(main, LoadMenuA(LibraryInstance, XrResourceName));
  session->accelerators = LoadAcceleratorsA(LibraryInstance, XrResourceName);
}

// Lets the panes paint once before the folders are filled, so the window shows at once.
void HandlePendingPaints() {
  MSG msg;
  while (GetQueueStatus(QS_PAINT)) {
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    DispatchMessageA(&msg);
  }
}

// True when the loop ended for a quit message, whose exit code then is in `quitCode`.
bool RunMessageLoop(HWND main, SessionRecord* session, WPARAM& quitCode) {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    if (!TranslateAcceleratorA(main, session->accelerators, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (LoopEnd) {
      LoopEnd = false;
      if (HWND current = HostWindowHandle(session->host->mainWindow)) SendMessageA(current, WM_CLOSE, 0, 0);
      return false;
    }
  }
  quitCode = msg.wParam;
  return true;
}

// A quit message meant for the host (a composer's or the host's own window posts one
// when it is destroyed) ends the loop with the window still open. The session closes as
// a close would close it, so that nothing outlives its record, and the quit message goes
// on to the host's loop.
void EndSessionForQuit(HWND main, const SessionRecord* session, WPARAM quitCode) {
  if (IsWindow(main)) DestroyWindow(main);
  LoopEnd = false;
  UnregisterClassA(MainWindowClassName, HostInstance(session));
  PostQuitMessage(static_cast<int>(quitCode));
}

void DestroyMainWindow(HWND main, SessionRecord* session) {
  if (session->font) DeleteObject(session->font);
  SavePlacement(main, session);
  session->host->mainWindow = 0;
  LoopEnd = true;
}

}  // namespace

void RunMainWindow(SessionRecord* session) {
  if (!RegisterMainWindowClass(session)) return;
  HWND main = CreateWindowExA(0, MainWindowClassName, MainWindowCaption, MainWindowStyle, 20, 20, 700, 400,
                              nullptr, nullptr, HostInstance(session), nullptr);
  if (main) {
    session->host->mainWindow = HostHandleField(main);
    RestorePlacement(main, session);
    CreatePanes(main, session);
    PostMessageA(main, WM_SIZE, 0, 0);
    SetForegroundWindow(main);
    SetInitialCheckMarks(session);
    PostMessageA(session->viewer, XRM_REPLACEVIEWFLAGS, 0, HideHeader | UseColour);
    HandlePendingPaints();
    PostMessageA(session->optionsPanel, XRM_FILLFOLDERS, 0, 0);
    WPARAM quitCode = 0;
    if (RunMessageLoop(main, session, quitCode)) {
      EndSessionForQuit(main, session, quitCode);
      return;
    }
  }
  UnregisterClassA(MainWindowClassName, HostInstance(session));
}

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  SessionRecord* session = Session;
  switch (msg) {
    case WM_CREATE:
      session->checkMarks = ReadSettingNumber(session->host->settingsFile, XR_CHECK_BITS);
      LoopEnd = false;
      break;
    case WM_SIZE: LayoutPanes(hwnd, session); break;
    case WM_PAINT: PaintMainWindow(hwnd, session); return 0;
    case WM_LBUTTONDOWN:
      Dragging = true;
      SetCapture(hwnd);
      return 0;
    case WM_MOUSEMOVE: return SplitterMouseMove(hwnd, session, lp);
    case WM_LBUTTONUP:
      Dragging = false;
      ReleaseCapture();
      return 0;
    case WM_SYSCOMMAND:
      if ((wp & 0xFFF0) == SC_CLOSE) LoopEnd = true;
      break;
    case WM_DESTROY: DestroyMainWindow(hwnd, session); break;
    case WM_COMMAND: return MainWindowCommand(hwnd, session, wp, lp);
    case WM_KEYDOWN: MainWindowKey(hwnd, session, wp); break;
    case XRM_VIEWFLAGSCHANGED:
      ViewFlagsChanged(session, reinterpret_cast<HWND>(wp), static_cast<DWORD>(lp));
      return 0;
    case XRM_REPORTOUTCOME:
      if (lp) ReportOutcome(*reinterpret_cast<const OutcomeReport*>(lp));
      return 0;
    case WM_MEASUREITEM: break;
    case WM_DRAWITEM: return DrawListLine(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    case WM_COMPAREITEM: return CompareListLines(reinterpret_cast<const COMPAREITEMSTRUCT*>(lp));
    case WM_DELETEITEM: return DeleteListLine(reinterpret_cast<const DELETEITEMSTRUCT*>(lp));
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}
