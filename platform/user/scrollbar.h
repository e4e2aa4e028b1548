// The scroll bars a window's frame holds: drawn there, and tracked in a small modal loop
// while the user presses or drags them.
#pragma once

#include "platform/win32.h"

namespace platform::user {

struct ScrollBar;  // window.h
struct Window;

void paint_scroll_bar(HDC dc, const RECT& r, const ScrollBar& bar, bool vertical);
void track_scroll_bar(Window* w, bool vertical, POINT screen);

}  // namespace platform::user
