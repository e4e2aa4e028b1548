// Start-up registers "xMail", "ZEPo" and "ZEPs" in this order; a class that cannot be
// registered stops the start-up there, and the load fails instead of ending the host.
#include "entry/entry.h"

#include "common/common.h"
#include "panels/panels.h"
#include "resources/resources.h"
#include "viewer/viewer.h"

BOOL StartLibrary(HINSTANCE instance) {
  LibraryInstance = instance;
  RegisterLibraryResources(instance);
  if (RegisterViewerClass() && RegisterOptionsPanelClass() && RegisterStatusBarClass()) return TRUE;
  StopLibrary(instance);
  return FALSE;
}

void StopLibrary(HINSTANCE instance) {
  RunExitProcedures();
  UnregisterModuleResources(instance);
}
