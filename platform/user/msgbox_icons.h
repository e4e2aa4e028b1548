// The four message box icons, drawn at 32 x 32 pixels.
#pragma once

#include "platform/win32.h"

namespace platform::user {

inline constexpr int kMessageIconSize = 32;

// MB_ICONSTOP, MB_ICONQUESTION, MB_ICONEXCLAMATION or MB_ICONINFORMATION (the icon bits
// of a message box type); other values draw nothing.
void draw_message_icon(HDC dc, int x, int y, UINT icon);

}  // namespace platform::user
