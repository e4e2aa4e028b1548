// The stand-in main window of the pane fixtures: it does the main window's share of the
// message list (ordering the entries by path, releasing a record whose entry goes,
// drawing nothing) and logs the commands it receives, so the list, the folder selector
// and the viewer can be tested without the whole main window.
#pragma once

#include <vector>

#include "platform/win32.h"

namespace xrtest {

// Registers the class (once per window system) and creates a visible top-level window.
HWND CreateStandInMain(int x, int y, int w, int h);

// What stand-in main windows received since the last CreateStandInMain: the wParams of
// their WM_COMMAND messages and the number of WM_DELETEITEM messages.
std::vector<WPARAM>& main_commands();
int& main_deleted_items();

}  // namespace xrtest
