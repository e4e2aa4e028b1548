// Stand-ins for the menu bar and the dialog manager until their own files exist: no menu
// item, no dialog keys.
#include "user/window.h"

namespace platform::user {

void paint_menu_bar(Window*, HDC dc, const RECT& bar) { FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU)); }
void track_menu_bar(Window*, int, bool) {}
int menu_bar_item_at(Window*, POINT) { return -1; }
int menu_bar_mnemonic(Window*, BYTE) { return -1; }

}  // namespace platform::user

BOOL WINAPI IsDialogMessageA(HWND, LPMSG) { return FALSE; }
BOOL WINAPI DestroyMenu(HMENU) { return FALSE; }
