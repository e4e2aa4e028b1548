// Library-wide state: the module instance, the chain of exit procedures that the pane
// classes install at start-up and that unloading runs in reverse, and the pane classes'
// registrations, which all install themselves into that chain the same way.
#pragma once

#include "platform/win32.h"

using ExitProcedure = void (*)();

// What stays global and why: the instance and the chain exist before any session and
// outlive every one, from the library's load to its unload.
extern HINSTANCE LibraryInstance;
extern ExitProcedure ExitProc;  // the procedure installed last; each restores its predecessor

void RunExitProcedures();

// A pane's window class as start-up registers it for the library's instance: its
// description, its own procedure in the exit chain, and the procedure that its
// registration replaced there, which its exit procedure puts back.
struct PaneClass {
  LPCSTR className;
  WNDCLASSA (*describe)();  // made at registration, when the instance is known
  ExitProcedure unregister;
  ExitProcedure previousExit;
};

// A pane class's description: double clicks, the standard arrow, the library's instance,
// and the background brush given (none: the pane paints all of its client area).
WNDCLASSA DescribePaneClass(LPCSTR className, WNDPROC procedure, HBRUSH background = nullptr);

// Installs the pane's exit procedure in place of the current one and registers its
// class. FALSE when the class cannot be registered; the exit chain is then as it was.
BOOL RegisterPaneClass(PaneClass& pane);
// The work of the pane's exit procedure: puts back the procedure it replaced, so that the
// chain goes on, and unregisters the class.
void UnregisterPaneClass(PaneClass& pane);
