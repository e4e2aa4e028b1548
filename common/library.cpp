// The library's module instance, the session reference and the exit chain.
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
