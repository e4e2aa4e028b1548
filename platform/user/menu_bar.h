// A window's menu bar as its frame and the default processing reach it: painting it,
// finding an item by position or mnemonic, and tracking it (menu_bar.cpp,
// menu_tracking.cpp).
#pragma once

#include "platform/win32.h"

namespace platform::user {

struct Window;  // window.h

void paint_menu_bar(Window* w, HDC dc, const RECT& bar);
void track_menu_bar(Window* w, int item, bool keyboard);  // item -1: by mouse position
int menu_bar_item_at(Window* w, POINT window_point);
int menu_bar_mnemonic(Window* w, BYTE ch);  // -1 when no item has that mnemonic

}  // namespace platform::user
