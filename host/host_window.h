// The host's own main window, never shown: the message centre addresses the host through
// it, and it logs every command it receives on standard output as "host: command N".
#pragma once

#include "platform/win32.h"

namespace xrhost {

// Registers the window class for `instance` and creates the window, hidden; none when
// either fails.
HWND create_host_window(HINSTANCE instance);
// Destroys the window and unregisters its class.
void destroy_host_window(HWND hwnd, HINSTANCE instance);

LRESULT CALLBACK host_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace xrhost
