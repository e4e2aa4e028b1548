// Drawing shared by the layer's own controls (buttons, list and combo boxes, static
// texts, message boxes):
// the parent's background, raised and sunken edges, the dotted focus frame.
#pragma once

#include "platform/win32.h"

namespace platform::user {

// The brush a control paints its background with: its parent's class background, or the
// button face when the parent has none.
HBRUSH parent_background(HWND control);
// The control's font, or the system font when none was set.
HGDIOBJ font_or_system(HFONT font);

void fill_colour(HDC dc, const RECT& r, int colour_index);
// A two-pixel raised edge (highlight top left, shadows bottom right) around a face.
void raised_edge(HDC dc, const RECT& r);
// A two-pixel sunken edge, as around a check box.
void sunken_edge(HDC dc, const RECT& r);
// Every other pixel of the rectangle's outline, as the platform marks the focus.
void dotted_frame(HDC dc, const RECT& r, int colour_index = COLOR_BTNTEXT);

}  // namespace platform::user
