// The library's resources: the menu "XR", the accelerator table "XR", the icon "XR", the
// dialog "MMAIL" and the dialog "SUCHEN", compiled in as tables and handed to the
// platform for an instance.
#pragma once

#include "platform/win32.h"

extern const MENUITEMTEMPLATEA XrMenu[];
extern const int XrMenuCount;
extern const ACCEL XrAccelerators[];
extern const int XrAcceleratorCount;
extern const ICONIMAGEA XrIcon;
extern const DLGTEMPLATEA MmailDialog;
extern const DLGTEMPLATEA FindDialog;

BOOL RegisterLibraryResources(HINSTANCE instance);
