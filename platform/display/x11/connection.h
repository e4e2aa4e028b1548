// The X server connection the parts of the x11 display share: the Xlib display, the
// screen's root window and visual, the atoms in use, the error handlers, whether a
// window manager is running, and the scale of the pixels. Xlib types stay in this folder.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "display/x11/scale.h"

namespace platform::x11 {

struct Atoms {
  Atom wm_protocols, wm_delete_window, wm_take_focus, wm_state;
  Atom utf8_string, net_wm_name, net_wm_icon_name, net_wm_icon, net_wm_pid;
  Atom net_wm_state, net_wm_state_maximized_vert, net_wm_state_maximized_horz, net_wm_state_hidden;
  Atom net_active_window, net_supporting_wm_check, net_wm_user_time;
  Atom net_wm_window_type, net_wm_window_type_normal, net_wm_window_type_dialog,
      net_wm_window_type_dropdown_menu;
  Atom motif_wm_hints;
};

class Connection {
 public:
  // Nullptr with a one-line reason when no server is reachable or it cannot show our
  // pixels (only TrueColor visuals are supported).
  static std::unique_ptr<Connection> open(std::string* reason);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ::Display* dpy() const { return m_dpy; }
  int screen() const { return m_screen; }
  ::Window root() const { return m_root; }
  Visual* visual() const { return m_visual; }
  int depth() const { return m_depth; }
  const Atoms& atoms() const { return m_atoms; }
  const Scale& scale() const { return m_scale; }

  // A window manager announces itself through _NET_SUPPORTING_WM_CHECK on the root
  // window; asked each time because one may start or stop while we run.
  bool window_manager_running();

  // MIT-SHM is used while the server offers it and attaching a segment works; the first
  // failure (a server on another machine) turns it off for the connection.
  bool shared_memory() const { return m_shm; }
  void shared_memory_failed() { m_shm = false; }

  // Runs the requests XSync-ed with errors caught instead of logged; true when the server
  // accepted them all.
  template <typename F>
  bool accepted(F&& requests) {
    begin_trap();
    requests();
    return end_trap();
  }

  // Windows and drawables the server reported as unknown since the last call: they
  // vanished behind our back.
  std::vector<XID> take_vanished();

  // The server time of the latest input event, for requests that want a timestamp.
  Time last_time = CurrentTime;

 private:
  Connection() = default;
  void begin_trap();
  bool end_trap();

  ::Display* m_dpy = nullptr;
  int m_screen = 0;
  ::Window m_root = 0;
  Visual* m_visual = nullptr;
  int m_depth = 0;
  Atoms m_atoms{};
  Scale m_scale;
  bool m_shm = false;
};

}  // namespace platform::x11
