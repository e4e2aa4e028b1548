// The face of entry/: the work of the library's exports - the start-up and shutdown that
// DllMain runs, GV's version check and one session of the message centre for CreateXR.
#pragma once

#include "common/common.h"

constexpr BYTE InterfaceVersion = 6;

// Registers the resources, then the pane classes "xMail", "ZEPo" and "ZEPs" in this order,
// each installing its exit procedure. False when a class could not be registered: the
// classes after it are not registered and the exit procedures installed so far have run.
BOOL StartLibrary(HINSTANCE instance);
// Runs the exit chain, which unwinds in reverse, and drops the resources.
void StopLibrary(HINSTANCE instance);

BOOL CheckVersion(HWND caller, BYTE version);
BYTE RunSession(HostRecord* host);
