// The face of mainwin/: the main window "ZEP_XR", created with its panes for a session.
#pragma once

#include "common/common.h"

// Registers the class, creates the main window and its panes, runs the message loop
// until the window is closed, unregisters the class. A quit message that ends the loop
// closes the window first and is posted again for the host's loop.
void RunMainWindow(SessionRecord* session);
