// The list box as the combo box reaches it: its window procedure, which the combo box's
// drop-down list runs on, the hook that lets that list speak for its combo box, and the
// cell height of a font, which both controls take their rows and fields from.
#pragma once

#include "platform/win32.h"

namespace platform::user {

LRESULT CALLBACK list_box_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// From now on the owner messages of `list` (WM_COMPAREITEM, WM_DELETEITEM, WM_MEASUREITEM)
// go to the parent of `control` and describe items of `control` as ODT_COMBOBOX.
void list_box_speak_for(HWND list, HWND control);

// The cell height of a font (the system font for none): the height of a list row.
int font_cell_height(HFONT font);

}  // namespace platform::user
