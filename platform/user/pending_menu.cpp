// Stand-ins for the menu bar until menu.cpp exists: a bar with no items.
#include "user/window.h"

namespace platform::user {

void paint_menu_bar(Window*, HDC dc, const RECT& bar) { FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU)); }
void track_menu_bar(Window*, int, bool) {}
int menu_bar_item_at(Window*, POINT) { return -1; }
int menu_bar_mnemonic(Window*, BYTE) { return -1; }

}  // namespace platform::user

BOOL WINAPI DestroyMenu(HMENU) { return FALSE; }
