// Registers the library's resource tables for its instance.
#include "resources/resources.h"

BOOL RegisterLibraryResources(HINSTANCE instance) {
  const RESOURCEENTRYA entries[] = {
      {RESOURCE_MENU, "XR", XrMenu, XrMenuCount},
      {RESOURCE_ACCELERATORS, "XR", XrAccelerators, XrAcceleratorCount},
      {RESOURCE_ICON, "XR", &XrIcon, 1},
      {RESOURCE_DIALOG, "MMAIL", &MmailDialog, 1},
  };
  return RegisterModuleResources(instance, entries, static_cast<int>(sizeof entries / sizeof entries[0]));
}
