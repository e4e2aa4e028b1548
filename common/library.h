// Library-wide state: the module instance and the chain of exit procedures that the
// pane classes install at start-up and that unloading runs in reverse.
#pragma once

#include "platform/win32.h"

using ExitProcedure = void (*)();

extern HINSTANCE LibraryInstance;
extern ExitProcedure ExitProc;  // the procedure installed last; each restores its predecessor

void RunExitProcedures();
