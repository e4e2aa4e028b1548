// Start-up registers "xMail", "ZEPo" and "ZEPs" in this order; a class that cannot be
// registered stops the start-up there, and the load fails instead of ending the host.
#include "entry/entry.h"

#include "common/common.h"
#include "panels/panels.h"
#include "resources/resources.h"
#include "viewer/viewer.h"

namespace {

// The pane classes in the order start-up registers them; each installs its exit
// procedure, so the exit chain unregisters them in reverse.
constexpr BOOL (*const PaneRegistrations[])() = {RegisterViewerClass, RegisterOptionsPanelClass,
                                                 RegisterStatusBarClass};

}  // namespace

BOOL StartLibrary(HINSTANCE instance) {
  LibraryInstance = instance;
  RegisterLibraryResources(instance);
  for (auto registration : PaneRegistrations) {
    if (registration()) continue;
    StopLibrary(instance);
    return FALSE;
  }
  return TRUE;
}

void StopLibrary(HINSTANCE instance) {
  RunExitProcedures();
  UnregisterModuleResources(instance);
}
