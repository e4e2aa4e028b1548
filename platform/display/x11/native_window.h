// The X window behind one top-level window of the layer: its geometry bookkeeping (the
// X window shows the surface without the layer's frame and caption when the window
// manager draws those, at the display's scale) and the properties it shows the window
// manager.
#pragma once

#include <X11/Xlib.h>

#include <deque>
#include <string_view>

#include "display/display.h"
#include "display/x11/connection.h"
#include "display/x11/image.h"

namespace platform::x11 {

struct Geometry {
  int x = 0, y = 0, width = 1, height = 1;  // root coordinates; X windows are never empty
  friend bool operator==(const Geometry&, const Geometry&) = default;
};

// The parts of the layer's window rectangle the X window leaves out, in layer pixels.
struct Margins {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Windows with a caption leave frame and caption to the window manager; pop-ups show
// their whole surface.
bool has_caption(const TopLevel& top);
Margins margins_of(const TopLevel& top);
// Between the layer's window rectangle and the X window's geometry on the screen.
Geometry shown_geometry(const RECT& rect, const Margins& m, const Scale& s);
RECT layer_rect(const Geometry& g, const Margins& m, const Scale& s);

struct NativeWindow {
  explicit NativeWindow(Connection& c) : image(c) {}

  HWND hwnd = nullptr;
  ::Window id = 0;
  Surface* surface = nullptr;  // the layer's; lives until destroy_window
  Margins margins;
  bool override_redirect = false;
  bool decorated = false;      // the window manager draws frame and caption
  bool resizable = false;
  bool takes_focus = true;     // false for windows that never take the activation
  bool mapped = false;         // we asked for it to be shown
  bool map_due = false;        // ... and its first map waits until the program looks for input
  bool focus_due = false;      // the layer activated it while its map was due
  bool state_due = false;      // ... or (un)maximised it
  bool gone = false;           // destroyed behind our back: no more requests
  bool maximized = false;      // as the window manager holds it, or as we asked
  int state = SW_SHOWNORMAL;   // the show state the layer and the window manager agree on
  DWORD asked_state_until = 0; // until then, reports that contradict our last request wait
  bool asked_state = false;
  unsigned long asked_serial = 0;  // the request's; state changes the server reports
  bool answered = false;           // with this serial or later came after it
  bool state_changed = false;  // a property of the state changed in this batch of events
  bool moved = false;          // a move in this batch of events, not yet told to the layer
  ::Window parent = 0;         // the window manager's frame, or the root
  Geometry geometry;           // the X window's as far as we know
  Geometry batch_start;        // ... before the moves of this batch of events
  Geometry before_moves;       // ... before the manager's latest run of moves of a normal window
  bool before_moves_normal = false;  // ... which began at a normal rectangle
  DWORD last_move = 0;         // GetTickCount() of that run's latest move
  DWORD last_change = 0;       // GetTickCount() of the latest change of state
  RECT normal{};               // the layer's restored rectangle
  std::deque<Geometry> requested;  // our moves the server has not reported back yet
  RECT exposed{};              // gathered until the last Expose event of a series
  StagingImage image;

  // Shown as far as the server and the window manager know.
  bool on_server() const { return mapped && !map_due; }
  // The surface point the X window's origin shows.
  POINT origin() const { return POINT{margins.left, margins.top}; }
  SIZE size() const { return SIZE{geometry.width, geometry.height}; }
};

// ---- properties (properties.cpp)
void set_names(Connection& c, ::Window w, std::string_view cp1252_title);
void set_class(Connection& c, ::Window w, const std::string& class_name);
void set_icon(Connection& c, ::Window w, const ICONIMAGEA* icon);
void set_size_hints(Connection& c, const NativeWindow& w);
void set_window_type(Connection& c, ::Window w, const TopLevel& top);
void set_protocols(Connection& c, const NativeWindow& w);
void set_initial_state(Connection& c, const NativeWindow& w, bool iconic);
// The server time of the user's latest input; 0 asks the window manager not to give a
// window the focus when it is mapped.
void set_user_time(Connection& c, ::Window w, Time time);
// Before the window is shown the state is a property; afterwards a request to the
// window manager.
void set_maximized(Connection& c, NativeWindow& w, bool maximized);
void ask_maximized(Connection& c, const NativeWindow& w);  // of a mapped window, as w.maximized says
// The state the window manager gives the window: SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED or
// SW_SHOWNORMAL (WM_STATE and _NET_WM_STATE).
int managed_state(Connection& c, ::Window w);
// Whether the window manager holds the window maximised in one direction or both
// (_NET_WM_STATE_MAXIMIZED_VERT, _HORZ).
int maximised_parts(Connection& c, ::Window w);

}  // namespace platform::x11
