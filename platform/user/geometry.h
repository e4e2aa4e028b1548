// Window geometry: coordinate conversion, the client area, and moving, sizing and showing
// with the platform's notifications, or as the window manager already did it.
#pragma once

#include <algorithm>

#include "platform/win32.h"

namespace platform::user {

struct Window;  // window.h

POINT client_origin_on_screen(Window* w);
POINT window_origin_on_screen(Window* w);
RECT window_rect_on_screen(Window* w);
RECT client_rect_on_screen(Window* w);
void recalc_client(Window* w);     // from style, menu and scroll bars; sends WM_SIZE when it changed
// Moves/sizes as SetWindowPos does, with the platform's notifications.
void set_position(Window* w, int x, int y, int cx, int cy, UINT flags);
// The window manager moved a top-level window, or maximised, restored or minimised it and
// put it at `rect` (empty: not known yet): the window takes that as its own doing,
// without asking the display again - a report the display has moved on from would undo
// what came after it.
// `partly_maximised`: the manager holds the window maximised in one direction, and the
// rectangle to restore to stays as it was, or becomes `normal` when that is not empty.
void take_position(Window* w, const RECT& rect, bool partly_maximised = false, const RECT& normal = RECT{});
void take_show_state(Window* w, int state, const RECT& rect, bool partly_maximised = false,
                     const RECT& normal = RECT{});
// Positions are held to +-2^24 and sizes to 0 .. 2^24, whatever a caller asks for, so
// that no sum or difference the geometry takes of them, nested windows included, leaves
// the range of an int.
constexpr int kFarthestCoordinate = 1 << 24;
inline int held_position(int v) { return std::clamp(v, -kFarthestCoordinate, kFarthestCoordinate); }
inline int held_size(int v) { return std::clamp(v, 0, kFarthestCoordinate); }

}  // namespace platform::user
