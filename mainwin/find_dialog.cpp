// The dialog "Suchen": it opens with the last search, and each "Weitersuchen" (Enter)
// finds the next occurrence while the dialog stays open; "Abbrechen", Escape and the
// close box end it. The text and the case switch stay with the session for Ctrl+G.
#include <cstring>

#include "mainwin/main_window.h"

namespace {

struct FindDialogRequest {
  HWND mainWindow;
  SessionRecord* session;
};

FindDialogRequest* RequestOf(HWND dialog) {
  return reinterpret_cast<FindDialogRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Over the top right of the main window, where it hides the panel and the list's first
// lines rather than the message in which it selects what it finds; on the desktop.
void PlaceOverMainWindow(HWND dialog, HWND mainWindow) {
  RECT main{}, own{}, desktop{};
  if (!GetWindowRect(mainWindow, &main) || !GetWindowRect(dialog, &own) ||
      !GetWindowRect(GetDesktopWindow(), &desktop))
    return;
  const int width = own.right - own.left, height = own.bottom - own.top;
  int left = main.right - width - 8, top = main.top + 40;
  if (left + width > desktop.right) left = desktop.right - width;
  if (top + height > desktop.bottom) top = desktop.bottom - height;
  if (left < desktop.left) left = desktop.left;
  if (top < desktop.top) top = desktop.top;
  SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void OpenFindDialog(HWND dialog, FindDialogRequest* request) {
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(request));
  PlaceOverMainWindow(dialog, request->mainWindow);
  const FindRequest& find = request->session->find;
  HWND text = GetDlgItem(dialog, IDC_FIND_TEXT);
  SendMessageA(text, EM_LIMITTEXT, FindTextSize - 1, 0);
  SetWindowTextA(text, find.text);
  SendMessageA(text, EM_SETSEL, 0, -1);
  SendDlgItemMessageA(dialog, IDC_FIND_MATCH_CASE, BM_SETCHECK, find.matchCase ? BST_CHECKED : BST_UNCHECKED, 0);
  SetFocus(text);
}

// The text as typed, cut at a line break: a search looks within lines.
void TakeSearch(HWND dialog, FindRequest& find) {
  char text[FindTextSize] = "";
  GetWindowTextA(GetDlgItem(dialog, IDC_FIND_TEXT), text, sizeof text);
  text[strcspn(text, "\r\n")] = '\0';
  std::memcpy(find.text, text, sizeof find.text);
  find.matchCase = SendDlgItemMessageA(dialog, IDC_FIND_MATCH_CASE, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void FindFromDialog(HWND dialog) {
  FindDialogRequest* request = RequestOf(dialog);
  TakeSearch(dialog, request->session->find);
  if (request->session->find.text[0]) FindNext(request->mainWindow, request->session, dialog);
}

intptr_t CALLBACK FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenFindDialog(dialog, reinterpret_cast<FindDialogRequest*>(lParam));
      return FALSE;  // the focus is set: on the text
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        FindFromDialog(dialog);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

void ShowFindDialog(HWND mainWindow, SessionRecord* session) {
  FindDialogRequest request{mainWindow, session};
  DialogBoxParamA(LibraryInstance, FindDialogName, mainWindow, FindDialogProc, reinterpret_cast<LPARAM>(&request));
}
