// The main window: class registration and creation with its panes (the start-up chain),
// and the window procedure for everything but commands and keys.
#include "mainwin/main_window.h"

#include "common/common.h"
#include "mailstore/mailstore.h"
#include "panels/panels.h"
#include "viewer/viewer.h"

namespace {

constexpr DWORD MainWindowStyle = WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE;
// Child, visible, with a border and both scroll bars. The low word is the class's own;
// "xMail" reads none of it, and the pane carries its bit 0x40 as it always has.
constexpr DWORD ViewerStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | 0x40;
static_assert(ViewerStyle == 0x50B00040);

constexpr int MainWindowExtraBytes = 4;
// The window's rectangle at its creation; the saved placement then takes over.
constexpr int FirstLeft = 20, FirstTop = 20, FirstWidth = 700, FirstHeight = 400;
// WM_SYSCOMMAND's low four bits are the platform's own.
constexpr WPARAM SystemCommandMask = 0xFFF0;

HINSTANCE HostInstance(const SessionRecord* session) { return HostInstanceHandle(session->host->hostInstance); }

bool RegisterMainWindowClass(const SessionRecord* session) {
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = MainWindowProc;
  wc.cbWndExtra = MainWindowExtraBytes;
  wc.hInstance = HostInstance(session);
  wc.hCursor = LoadCursorA(nullptr, IDC_SIZENS);
  wc.hIcon = LoadIconA(LibraryInstance, XrResourceName);
  wc.lpszClassName = MainWindowClassName;
  return RegisterClassA(&wc) != 0;
}

SessionRecord* SessionOf(HWND mainWindow) {
  return reinterpret_cast<SessionRecord*>(GetWindowLongPtrA(mainWindow, GWLP_USERDATA));
}

// The session comes with the creation's parameter and stays in the window data.
void KeepSession(HWND mainWindow, LPARAM createStruct) {
  auto* cs = reinterpret_cast<const CREATESTRUCTA*>(createStruct);
  SetWindowLongPtrA(mainWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
}

void CreatePanes(HWND main, SessionRecord* session) {
  session->statusBar = CreateStatusBar(main, session);
  session->viewer = CreateWindowExA(0, ViewerClassName, nullptr, ViewerStyle, FirstPaneLeft, FirstPaneTop, FirstPaneWidth,
                                    FirstPaneHeight, main, nullptr,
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
    if (session->loopEnded) {
      session->loopEnded = false;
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
void EndSessionForQuit(HWND main, SessionRecord* session, WPARAM quitCode) {
  if (IsWindow(main)) DestroyWindow(main);
  UnregisterClassA(MainWindowClassName, HostInstance(session));
  PostQuitMessage(static_cast<int>(quitCode));
}

void DestroyMainWindow(HWND main, SessionRecord* session) {
  if (session->font) DeleteObject(session->font);
  SavePlacement(main, session);
  session->host->mainWindow = 0;
  session->loopEnded = true;
}

}  // namespace

void RunMainWindow(SessionRecord* session) {
  if (!RegisterMainWindowClass(session)) return;
  HWND main = CreateWindowExA(0, MainWindowClassName, MainWindowCaption, MainWindowStyle, FirstLeft, FirstTop, FirstWidth, FirstHeight,
                              nullptr, nullptr, HostInstance(session), session);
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
  if (msg == WM_NCCREATE) KeepSession(hwnd, lp);
  SessionRecord* session = SessionOf(hwnd);
  if (!session) return DefWindowProcA(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_CREATE:
      session->checkMarks = ReadSettingNumber(session->host->settingsFile, XR_CHECK_BITS);
      session->loopEnded = false;
      break;
    case WM_SIZE: LayoutPanes(hwnd, session); break;
    case WM_PAINT: PaintMainWindow(hwnd, session); return 0;
    case WM_LBUTTONDOWN:
      session->dragging = true;
      SetCapture(hwnd);
      return 0;
    case WM_MOUSEMOVE: return SplitterMouseMove(hwnd, session, lp);
    case WM_LBUTTONUP:
      session->dragging = false;
      ReleaseCapture();
      return 0;
    case WM_SYSCOMMAND:
      if ((wp & SystemCommandMask) == SC_CLOSE) session->loopEnded = true;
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
    // The list's records are the mail store's: it orders and releases them.
    case WM_COMPAREITEM: return CompareMessageItems(reinterpret_cast<const COMPAREITEMSTRUCT*>(lp));
    case WM_DELETEITEM: return ReleaseMessageItem(reinterpret_cast<const DELETEITEMSTRUCT*>(lp));
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}
