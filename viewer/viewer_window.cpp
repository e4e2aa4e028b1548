// The "xMail" class and its window procedure: the document's life with the window,
// loading requests, the view switch messages, vertical scrolling (the bar, the keys the
// main window forwards, the wheel), the focus rule and selecting with the mouse.
#include "viewer/viewer_window.h"

#include "common/common.h"
#include "viewer/copy_text.h"
#include "viewer/find_in_pane.h"
#include "viewer/layout.h"
#include "viewer/load_message.h"
#include "viewer/paint.h"
#include "viewer/selecting.h"
#include "viewer/selection.h"

namespace {

ExitProcedure PreviousExitProc = nullptr;

// No background brush: painting covers the whole client area.
WNDCLASSA ViewerClassDescription() {
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ViewerWindowProc;
  wc.hInstance = LibraryInstance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = ViewerClassName;
  return wc;
}

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

ViewerDocument* DocumentOf(HWND hwnd) {
  return reinterpret_cast<ViewerDocument*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

LRESULT CreateViewer(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  ViewerDocument* document = NewDocument();
  if (!document) return -1;
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(document));
  // An empty horizontal range hides that bar for good: lines are wrapped, never scrolled.
  SetScrollRange(hwnd, SB_HORZ, 0, 0, TRUE);
  return DefWindowProcA(hwnd, WM_CREATE, wParam, lParam);
}

void DestroyViewer(HWND hwnd) {
  ViewerDocument* document = DocumentOf(hwnd);
  DestroyDocument(document);
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
}

void SetFont(HWND hwnd, ViewerDocument* document, WPARAM font, LPARAM redraw) {
  document->font = reinterpret_cast<HFONT>(font);
  if (static_cast<LONG>(redraw) > 0) LayoutDocument(document, hwnd);
}

// The message carries only the low 16 bits of the thumb's position; the bar's tracking
// position has all of them, so the thumb reaches every line of a message of 40,000. A
// request the bar's own tracking did not send (its low bits differ) is taken as it
// stands, as a position from 0 to 65,535.
int ThumbPosition(HWND hwnd, WORD thumb) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  if (GetScrollInfo(hwnd, SB_VERT, &info) && LOWORD(info.nTrackPos) == thumb) return info.nTrackPos;
  return thumb;
}

int NewScrollPosition(HWND hwnd, const ViewerDocument* document, int position, WPARAM wParam) {
  const int last = document->visibleLines - document->pageLines;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: return position - 1;
    case SB_LINEDOWN: return position + 1;
    case SB_PAGEUP: return position > document->pageLines ? position - document->pageLines : 0;
    case SB_PAGEDOWN: return position + document->pageLines < last ? position + document->pageLines : last;
    case SB_THUMBTRACK: return ThumbPosition(hwnd, HIWORD(wParam));
    default: return position;  // SB_THUMBPOSITION was tracked already
  }
}

// The scroll bar keeps the position inside its range; the contents are never shifted on
// the screen, every code repaints the whole pane.
void ScrollVertically(HWND hwnd, const ViewerDocument* document, WPARAM wParam) {
  int position = NewScrollPosition(hwnd, document, GetScrollPos(hwnd, SB_VERT), wParam);
  SetScrollPos(hwnd, SB_VERT, position, TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Lines a notch of the wheel scrolls: the platform's default, never more than a page.
constexpr LONG WheelScrollLines = 3;

// Toward the user (a negative delta) the view moves down the message.
void ScrollByWheel(HWND hwnd, ViewerDocument* document, SHORT delta) {
  document->wheelRest += delta;
  LONG notches = document->wheelRest / WHEEL_DELTA;
  if (notches == 0) return;
  document->wheelRest -= notches * WHEEL_DELTA;
  LONG perNotch = document->pageLines < WheelScrollLines ? document->pageLines : WheelScrollLines;
  if (perNotch < 1) perNotch = 1;
  SetScrollPos(hwnd, SB_VERT, GetScrollPos(hwnd, SB_VERT) - notches * perNotch, TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void ScrollHorizontally(HWND hwnd) {
  SetScrollPos(hwnd, SB_HORZ, 0, TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void ReportViewFlags(HWND hwnd, const ViewerDocument* document) {
  PostMessageA(GetParent(hwnd), XRM_VIEWFLAGSCHANGED, reinterpret_cast<WPARAM>(hwnd),
               static_cast<LPARAM>(document->flags));
}

// wParam's low byte not 0: the bits of lParam are set, 0: they are cleared.
void SetViewFlags(HWND hwnd, ViewerDocument* document, WPARAM wParam, LPARAM lParam) {
  DWORD bits = static_cast<DWORD>(lParam);
  if (LOBYTE(wParam))
    document->flags |= bits;
  else
    document->flags &= ~bits;
  ClearSelection(document);
  ReportViewFlags(hwnd, document);
  LayoutDocument(document, hwnd);
}

// No new layout: HideHeader and ShowBase64 show at the next one, UseColour at the next
// paint.
void ReplaceViewFlags(HWND hwnd, ViewerDocument* document, LPARAM lParam) {
  document->flags = static_cast<DWORD>(lParam);
  ClearSelection(document);  // it could lie in lines the next layout hides
  ReportViewFlags(hwnd, document);
}

}  // namespace

BOOL RegisterViewerClass() {
  PreviousExitProc = ExitProc;
  ExitProc = UnregisterViewerClass;
  WNDCLASSA wc = ViewerClassDescription();
  if (RegisterClassA(&wc)) return TRUE;
  ExitProc = PreviousExitProc;
  return FALSE;
}

void UnregisterViewerClass() {
  ExitProc = PreviousExitProc;
  UnregisterClassA(ViewerClassName, LibraryInstance);
}

// A reader who paged through one message sees the next from its first line; only new
// layouts of the same message (switches, font, size) keep the position.
void ShowMessageFile(HWND hwnd, LPCSTR path) {
  ViewerDocument* document = DocumentOf(hwnd);
  if (!document || document->busy) return;
  document->busy = 1;
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  LoadMessage(document, path);
  SetScrollPos(hwnd, SB_VERT, 0, FALSE);
  LayoutDocument(document, hwnd);
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  document->busy = 0;
}

LRESULT CALLBACK ViewerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewerDocument* document = DocumentOf(hwnd);
  switch (message) {
    case WM_CREATE: return CreateViewer(hwnd, wParam, lParam);
    case WM_DESTROY: DestroyViewer(hwnd); break;
    case WM_SIZE:
      if (!document) return 0;
      LayoutForClientSize(document, hwnd, LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_PAINT: PaintViewer(hwnd); return 0;
    case WM_SETFONT:
      if (document) SetFont(hwnd, document, wParam, lParam);
      return 0;
    case WM_VSCROLL:
      if (!document) return 0;
      ScrollVertically(hwnd, document, wParam);
      break;
    case WM_HSCROLL:
      if (!document) return 0;
      ScrollHorizontally(hwnd);
      break;
    case WM_MOUSEWHEEL:
      if (document) ScrollByWheel(hwnd, document, GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(GetParent(hwnd));  // the pane never keeps the focus
      if (document) BeginSelecting(hwnd, document, wParam, PointOf(lParam));
      return 0;
    case WM_LBUTTONDBLCLK: return 0;
    case WM_MOUSEMOVE:
      if (document) DragSelection(hwnd, document, PointOf(lParam));
      break;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (document) EndSelecting(hwnd, document);
      break;
    case WM_TIMER:
      if (wParam != SelectionScrollTimer) break;
      if (document) ScrollWhileSelecting(hwnd, document);
      return 0;
    case XRM_SETVIEWFLAGS:
      if (!document) return 0;
      SetViewFlags(hwnd, document, wParam, lParam);
      DefWindowProcA(hwnd, message, wParam, lParam);
      return 0;
    case XRM_REPLACEVIEWFLAGS:
      if (document) ReplaceViewFlags(hwnd, document, lParam);
      return 0;
    case XRM_GETVIEWFLAGS: return document ? static_cast<LRESULT>(document->flags) : 0;
    case XRM_SHOWMESSAGE: ShowMessageFile(hwnd, reinterpret_cast<LPCSTR>(lParam)); return 0;
    case XRM_COPYSELECTION: return document ? CopySelection(hwnd, document) : FALSE;
    case XRM_FINDTEXT:
      return document ? FindInPane(hwnd, document, reinterpret_cast<const FindRequest*>(lParam), wParam) : FALSE;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
