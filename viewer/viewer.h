// The face of viewer/: the viewer pane, window class "xMail". It owns one document, loads
// message files into it on XRM_SHOWMESSAGE, lays it out, paints and scrolls it, and keeps
// the view switches (XRM_SETVIEWFLAGS and the others of common/vocabulary.h).
#pragma once

#include "common/common.h"

constexpr char ViewerClassName[] = "xMail";

// At library start-up: installs UnregisterViewerClass in the exit chain and registers
// the class for the library's instance. FALSE when the class cannot be registered; the
// exit chain is then as it was before the call.
BOOL RegisterViewerClass();
// In the exit chain: puts back the exit procedure it replaced and unregisters the class.
void UnregisterViewerClass();
