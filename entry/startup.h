// Library start-up and shutdown: the resources, then the pane classes in their order,
// each installing its exit procedure; unloading runs the exit chain.
#pragma once

#include "platform/win32.h"

// False when a class could not be registered: the classes after it are not registered
// and the exit procedures installed so far have run.
BOOL StartLibrary(HINSTANCE instance);
void StopLibrary(HINSTANCE instance);
