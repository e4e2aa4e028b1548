// The check marks of the view menu and the panel's header check box: first from setting
// "Q", then from every report of the viewer's switches.
#include "common/common.h"
#include "mainwin/main_window.h"

namespace {

UINT Mark(bool checked) { return MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED); }

void CheckHeaderBox(const SessionRecord* session, bool checked) {
  SendMessageA(session->headerCheckBox, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

HMENU MainMenu(const SessionRecord* session) { return GetMenu(HostWindowHandle(session->host->mainWindow)); }

}  // namespace

void SetInitialCheckMarks(SessionRecord* session) {
  HMENU menu = MainMenu(session);
  for (int n = 1; n <= 9; ++n) CheckMenuItem(menu, IDM_CHECK_MARKS + n, Mark((session->checkMarks >> (n - 1)) & 1));
  CheckHeaderBox(session, !(session->checkMarks & 1));
  DrawMenuBar(HostWindowHandle(session->host->mainWindow));
}

void ViewFlagsChanged(SessionRecord* session, HWND sender, DWORD flags) {
  if (sender != session->viewer) return;
  HMENU menu = MainMenu(session);
  CheckMenuItem(menu, IDM_VIEW_HEADER, Mark(!(flags & HideHeader)));
  CheckMenuItem(menu, IDM_VIEW_BASE64, Mark(flags & ShowBase64));
  CheckMenuItem(menu, IDM_VIEW_COLOUR, Mark(flags & UseColour));
  CheckHeaderBox(session, !(flags & HideHeader));
}
