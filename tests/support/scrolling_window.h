// A recording window that scrolls its own bars as an application does: one per line,
// ten per page, so a test reads from the position how often a bar scrolled.
#pragma once

#include "platform/win32.h"

namespace xrtest {

LRESULT CALLBACK scrolling_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace xrtest
