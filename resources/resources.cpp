// Registers the library's resource tables for its instance.
#include "resources/resources.h"

#include "common/common.h"

// Gathers the tables into one list, each with its kind, name and count, and returns the platform's
// answer to it.
BOOL RegisterLibraryResources(HINSTANCE instance) {
  // Single objects, the icon and the dialogs, go by address with count 1.
  const RESOURCEENTRYA entries[] = {
      {RESOURCE_MENU, XrResourceName, XrMenu, XrMenuCount},
      {RESOURCE_ACCELERATORS, XrResourceName, XrAccelerators, XrAcceleratorCount},
      {RESOURCE_ICON, XrResourceName, &XrIcon, 1},
      {RESOURCE_DIALOG, MmailDialogName, &MmailDialog, 1},
      {RESOURCE_DIALOG, FindDialogName, &FindDialog, 1},
  };
  return RegisterModuleResources(instance, entries, static_cast<int>(sizeof entries / sizeof entries[0]));
}
