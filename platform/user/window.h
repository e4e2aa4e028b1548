// The window system's records: classes and windows, the tree they form, and the few
// internal services other parts of the layer (controls, displays, testing) share.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "gdi/surface.h"
#include "platform/win32.h"

namespace platform::user {

struct WindowClass {
  std::string name;
  HINSTANCE instance = nullptr;
  bool system = false;  // the layer's own controls: found for every instance
  UINT style = 0;
  WNDPROC proc = nullptr;
  int class_extra = 0;
  int window_extra = 0;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  int windows = 0;  // live windows of the class; a class in use cannot be unregistered
};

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

TopLevel describe_top_level(Window* w);
void destroy_tree_begin(HWND hwnd);
void reset_windows();

// ---- geometry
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

// ---- messages
LRESULT send(Window* w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// ---- painting
void invalidate_client(Window* w, const RECT* rect, bool erase);  // children too
void invalidate_nonclient(Window* w);
void invalidate_all(Window* w);    // frame and client, and the children
void present_all();                // hands every dirty surface to the display
// A device context on the window: client or whole window, clipped to the parent chain.
HDC window_dc(Window* w, bool whole_window, const RECT* clip_client);

// ---- non-client parts
struct NonClient {
  int frame = 0;
  int caption = 0;
  int menu = 0;
  bool vscroll = false;
  bool hscroll = false;
};
NonClient nonclient_metrics(const Window* w);
// Rows the window's menu bar takes in a bar this wide (menu_bar.cpp); at least 1.
int menu_bar_rows(const Window* w, int bar_width);
RECT vscroll_rect(const Window* w);   // window coordinates; empty when hidden
RECT hscroll_rect(const Window* w);
RECT caption_rect(const Window* w);
RECT menu_bar_rect(const Window* w);
void paint_nonclient(Window* w);
LRESULT nonclient_hit_test(Window* w, POINT screen);
void nonclient_button_down(Window* w, int hit, POINT screen);  // scroll bars, close box, menu

// ---- scroll bars (drawn in the frame; tracking runs a small modal loop)
void paint_scroll_bar(HDC dc, const RECT& r, const ScrollBar& bar, bool vertical);
void track_scroll_bar(Window* w, bool vertical, POINT screen);

// ---- menus (implemented by menu.cpp)
void paint_menu_bar(Window* w, HDC dc, const RECT& bar);
void track_menu_bar(Window* w, int item, bool keyboard);  // item -1: by mouse position
int menu_bar_item_at(Window* w, POINT window_point);
int menu_bar_mnemonic(Window* w, BYTE ch);  // -1 when no item has that mnemonic

// ---- system classes: each control file registers its class descriptor at start-up
struct SystemClass {
  const char* name;
  UINT style;
  WNDPROC proc;
  int window_extra;
  LPCSTR cursor;   // IDC_ value
  int background;  // COLOR_ index + 1, or 0
};
void add_system_class(const SystemClass& descriptor);

// ---- modal loops (dialogs, message boxes, menus, scroll tracking)
void push_modal(HWND hwnd);
void pop_modal();
HWND innermost_modal();
// One step of a modal loop: waits for, translates and dispatches one message. False when
// WM_QUIT arrived (it is posted again for the outer loop).
bool modal_step(HWND dialog_for_keys);

// ---- default processing: tests watch which messages reach DefWindowProcA
using DefaultHook = std::function<void(HWND, UINT)>;
void set_default_hook(DefaultHook hook);

// ---- cursors and icons
HCURSOR system_cursor(LPCSTR id);
const ICONIMAGEA* icon_image(HICON icon);
void draw_icon_small(HDC dc, int x, int y, HICON icon);  // scaled to 16 x 16
HCURSOR current_cursor();

// ---- keyboard
BYTE key_char(UINT vk, bool shift, bool caps, bool ctrl, bool alt);  // US layout
bool key_down_now(int vk);

// ---- the whole window system, for tests
void reset();

}  // namespace platform::user
