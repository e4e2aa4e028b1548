// Menus inside the window system: the menu records behind HMENU, the menu font, and the
// services the bar (menu_bar.cpp), the drop-down window (menu_dropdown.cpp) and the
// tracking loop (menu_tracking.cpp) offer one another.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32.h"

namespace platform::user {

struct Window;  // window.h

// ---- records
struct MenuItem {
  UINT flags = 0;         // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
  UINT id = 0;
  std::string label;      // the text before the tab, with its & prefixes
  std::string shortcut;   // the text after the tab
  HMENU popup = nullptr;  // the drop-down of an MF_POPUP item

  bool separator() const { return (flags & MF_SEPARATOR) != 0; }
  bool grayed() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }
  bool checked() const { return (flags & MF_CHECKED) != 0; }
  // An entry that ends the menu with its command when chosen.
  bool choosable() const { return !separator() && !grayed() && !popup; }
};

struct Menu {
  std::vector<MenuItem> items;
};

Menu* find_menu(HMENU menu);  // nullptr for unknown or destroyed handles
// The letter after a single "&" of a label, folded to small; 0 when there is none.
BYTE mnemonic_of(std::string_view label);
BYTE fold_letter(BYTE ch);

// ---- text: menus draw with the stock variable-pitch font
class MenuFont {
 public:
  MenuFont();
  ~MenuFont();
  MenuFont(const MenuFont&) = delete;
  MenuFont& operator=(const MenuFont&) = delete;
  int width(std::string_view text, bool prefixes) const;

 private:
  HDC m_dc;
};

// ---- the bar (window coordinates)
std::vector<RECT> bar_item_rects(Window* w);
void redraw_menu_bar(Window* w);

// ---- the drop-down window: one per tracking loop, hidden while no drop-down shows
HWND create_dropdown(HWND owner);
// Lists `menu` with its top-left corner at `at` (screen); `above` is the screen row to
// open upwards from when there is no room below.
void show_dropdown(HWND dropdown, HMENU menu, POINT at, int above);
void hide_dropdown(HWND dropdown);
HMENU dropdown_menu(HWND dropdown);  // none while hidden
int dropdown_hot(HWND dropdown);     // -1: no entry is highlighted
void set_dropdown_hot(HWND dropdown, int entry);
int dropdown_entry_at(HWND dropdown, POINT screen);  // -1 outside the entries
bool dropdown_entry_rect(HWND dropdown, int entry, RECT* screen);

// ---- tracking
int tracked_bar_item(HWND owner);         // the highlighted bar item, -1 when not tracking
HWND tracked_dropdown();                  // the drop-down window of the running loop
void menu_changed(HMENU menu);            // an item's state changed: redraw where it shows

}  // namespace platform::user
