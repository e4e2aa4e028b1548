// Painting: invalid regions of the client area and the frame, the surfaces handed to the
// display, and device contexts on a window.
#pragma once

#include "platform/win32.h"

namespace platform::user {

struct Window;  // window.h

void invalidate_client(Window* w, const RECT* rect, bool erase);  // children too
void invalidate_nonclient(Window* w);
void invalidate_all(Window* w);    // frame and client, and the children
void present_all();                // hands every dirty surface to the display
// A device context on the window: client or whole window, clipped to the parent chain.
HDC window_dc(Window* w, bool whole_window, const RECT* clip_client);

}  // namespace platform::user
