// Cursors and icons: the system's cursors, the images behind icons, and the small icon a
// caption shows.
#pragma once

#include "platform/win32.h"

namespace platform::user {

HCURSOR system_cursor(LPCSTR id);
const ICONIMAGEA* icon_image(HICON icon);
void draw_icon_small(HDC dc, int x, int y, HICON icon);  // scaled to 16 x 16
HCURSOR current_cursor();

}  // namespace platform::user
