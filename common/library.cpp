// The library's module instance, the session reference, the exit chain and the pane
// classes' registrations in it.
#include "common/library.h"

#include "common/session_record.h"

HINSTANCE LibraryInstance = nullptr;
ExitProcedure ExitProc = nullptr;
SessionRecord* Session = nullptr;

// Each exit procedure puts back the one it replaced, so the chain unwinds in reverse
// order of installation.
void RunExitProcedures() {
  while (ExitProc) {
    ExitProcedure current = ExitProc;
    current();
    if (ExitProc == current) ExitProc = nullptr;
  }
}

WNDCLASSA DescribePaneClass(LPCSTR className, WNDPROC procedure, HBRUSH background) {
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = procedure;
  wc.hInstance = LibraryInstance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = className;
  return wc;
}

BOOL RegisterPaneClass(PaneClass& pane) {
  pane.previousExit = ExitProc;
  ExitProc = pane.unregister;
  WNDCLASSA description = pane.describe();
  if (RegisterClassA(&description)) return TRUE;
  ExitProc = pane.previousExit;
  return FALSE;
}

void UnregisterPaneClass(PaneClass& pane) {
  ExitProc = pane.previousExit;
  UnregisterClassA(pane.className, LibraryInstance);
}
