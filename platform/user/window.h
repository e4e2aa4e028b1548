// The window records and their lookup: a window's fields, the tree the windows form, and
// sending a message to one. What the other services do with windows has its own header
// (geometry.h, paint.h, nonclient.h, ...), so a control includes only what it uses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "platform/win32.h"

namespace platform::user {

struct WindowClass;  // class_table.h

struct ScrollBar {
  int min = 0;
  int max = 0;
  int pos = 0;
  bool tracking = false;  // the user drags the thumb
  int track_pos = 0;      // where, in full: SB_THUMBTRACK carries only 16 bits of it
  bool shown() const { return max > min; }
};

struct Window {
  HWND hwnd = nullptr;
  WindowClass* cls = nullptr;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent = nullptr;  // children: the parent; top-level windows: the desktop
  HWND owner = nullptr;   // top-level windows: the owner, or none
  std::vector<HWND> children;  // z-order, topmost first
  UINT_PTR id = 0;        // children: the control id
  HMENU menu = nullptr;   // top-level windows: the menu bar
  std::string text;
  LONG_PTR user_data = 0;
  std::vector<BYTE> extra;

  RECT rect{};            // in the parent's client coordinates (screen for top-level)
  RECT client{};          // relative to rect's top-left corner
  ScrollBar vscroll, hscroll;

  RECT update{};          // client coordinates
  bool update_erase = false;
  bool nc_update = false;

  bool enabled = true;
  bool created = false;   // WM_CREATE has been answered: size changes now notify
  bool destroying = false;
  bool closing = false;   // DestroyWindow has begun: the display's window goes with it
  int show_state = SW_SHOWNORMAL;  // SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED
  RECT normal_rect{};              // the restored rectangle of a top-level window
  bool partly_maximised = false;   // a normal window the manager holds maximised in one
                                   // direction: its rectangle is not normal_rect
  bool restore_to_maximized = false;
  bool activate_on_show = true;    // the latest show asked for the activation

  std::unique_ptr<Surface> surface;  // top-level windows only

  bool is_child() const { return (style & WS_CHILD) != 0; }
  bool visible() const { return (style & WS_VISIBLE) != 0; }
};

// ---- lookup and tree
// nullptr for unknown handles. A window being destroyed is still found: the platform lets
// its procedure, and its children's, send messages during WM_DESTROY.
Window* find(HWND hwnd);
HWND desktop();
Window* top_level_of(Window* w);   // the window itself when it is top-level
bool really_visible(Window* w);    // it and every ancestor are visible
std::vector<HWND> top_levels();    // z-order, topmost first
bool is_descendant(HWND ancestor, HWND hwnd);

void destroy_tree_begin(HWND hwnd);
void reset_windows();

// ---- messages
LRESULT send(Window* w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace platform::user
