// Opening the X server connection, interning atoms, and the error handlers: protocol
// errors are logged and the program goes on (a window that vanished must not end the
// host); a lost connection is reported in one line before Xlib ends the process.
#include "display/x11/connection.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace platform::x11 {
namespace {

// Xlib's error handlers belong to the process and receive no context pointer, so all connections
// share this state; the display stored with each vanished id tells them apart.
struct ErrorState {
  int trapping = 0;
  bool trapped = false;
  std::vector<std::pair<::Display*, XID>> vanished;
};

ErrorState& errors() {
  static ErrorState s;
  return s;
}

int on_error(::Display* dpy, XErrorEvent* e) {
  ErrorState& s = errors();
  // Inside a trap an error is only noted for end_trap: it is not logged, and its id is not
  // recorded as vanished.
  if (s.trapping) {
    s.trapped = true;
    return 0;
  }
  // take_vanished collects these ids. The cap bounds the list while nobody collects; further
  // errors are still logged, but their ids are not kept.
  if ((e->error_code == BadWindow || e->error_code == BadDrawable) && s.vanished.size() < 256)
    s.vanished.emplace_back(dpy, e->resourceid);
  char text[160] = "";
  XGetErrorText(dpy, e->error_code, text, sizeof text);
  std::fprintf(stderr, "platform: X error ignored: %s (request %d.%d, resource 0x%lx)\n", text,
               e->request_code, e->minor_code, e->resourceid);
  return 0;
}

int on_io_error(::Display*) {
  std::fprintf(stderr, "platform: the connection to the X server was lost\n");
  return 0;  // Xlib ends the process after this returns
}

// With False the server creates an atom it lacks, so a name no other program has used yet still
// gets a valid one.
Atom intern(::Display* dpy, const char* name) { return XInternAtom(dpy, name, False); }

Atoms intern_all(::Display* d) {
  Atoms a{};
  a.wm_protocols = intern(d, "WM_PROTOCOLS");
  a.wm_delete_window = intern(d, "WM_DELETE_WINDOW");
  a.wm_take_focus = intern(d, "WM_TAKE_FOCUS");
  a.wm_state = intern(d, "WM_STATE");
  a.utf8_string = intern(d, "UTF8_STRING");
  a.net_wm_name = intern(d, "_NET_WM_NAME");
  a.net_wm_icon_name = intern(d, "_NET_WM_ICON_NAME");
  a.net_wm_icon = intern(d, "_NET_WM_ICON");
  a.net_wm_pid = intern(d, "_NET_WM_PID");
  a.net_wm_state = intern(d, "_NET_WM_STATE");
  a.net_wm_state_maximized_vert = intern(d, "_NET_WM_STATE_MAXIMIZED_VERT");
  a.net_wm_state_maximized_horz = intern(d, "_NET_WM_STATE_MAXIMIZED_HORZ");
  a.net_wm_state_hidden = intern(d, "_NET_WM_STATE_HIDDEN");
  a.net_active_window = intern(d, "_NET_ACTIVE_WINDOW");
  a.net_supporting_wm_check = intern(d, "_NET_SUPPORTING_WM_CHECK");
  a.net_wm_user_time = intern(d, "_NET_WM_USER_TIME");
  a.net_wm_window_type = intern(d, "_NET_WM_WINDOW_TYPE");
  a.net_wm_window_type_normal = intern(d, "_NET_WM_WINDOW_TYPE_NORMAL");
  a.net_wm_window_type_dialog = intern(d, "_NET_WM_WINDOW_TYPE_DIALOG");
  a.net_wm_window_type_dropdown_menu = intern(d, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU");
  a.motif_wm_hints = intern(d, "_MOTIF_WM_HINTS");
  return a;
}

// The window a property of `on` names, or 0.
::Window window_property(::Display* dpy, ::Window on, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window result = 0;
  // Asks for a single 32-bit item and accepts it only with the right type, format and count. Xlib
  // hands format 32 data over as an array of long, so it is read as unsigned long even where that
  // has 64 bits.
  if (XGetWindowProperty(dpy, on, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      data && type == XA_WINDOW && format == 32 && count == 1)
    result = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return result;
}

}  // namespace

std::unique_ptr<Connection> Connection::open(std::string* reason) {
  XSetErrorHandler(on_error);
  XSetIOErrorHandler(on_io_error);
  ::Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    if (reason) *reason = std::string("cannot open the X display \"") + XDisplayName(nullptr) + "\"";
    return nullptr;
  }
  std::unique_ptr<Connection> c(new Connection());
  // Stored at once, so that the early return of the visual check closes the display through the
  // destructor.
  c->m_dpy = dpy;
  c->m_screen = DefaultScreen(dpy);
  c->m_root = RootWindow(dpy, c->m_screen);
  c->m_visual = DefaultVisual(dpy, c->m_screen);
  c->m_depth = DefaultDepth(dpy, c->m_screen);
  if (c->m_visual->c_class != TrueColor || c->m_depth < 15) {
    if (reason) *reason = "the X display's default visual is not TrueColor of 15 bits or more";
    return nullptr;
  }
  c->m_atoms = intern_all(dpy);
  std::string warning;
  c->m_scale = Scale{choose_scale(dpy, &warning)};
  if (!warning.empty()) std::fprintf(stderr, "platform: %s\n", warning.c_str());
  c->m_shm = XShmQueryExtension(dpy) == True;
  // Held keys repeat as presses only, so a release always means the key went up.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(dpy, True, &detectable);
  return c;
}

Connection::~Connection() {
  if (!m_dpy) return;
  auto& v = errors().vanished;
  // This display's entries go with it: a later connection could get the same pointer and would
  // take them for its own.
  v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& e) { return e.first == m_dpy; }), v.end());
  XCloseDisplay(m_dpy);
}

bool Connection::window_manager_running() {
  ::Window check = window_property(m_dpy, m_root, m_atoms.net_supporting_wm_check);
  if (!check) return false;
  // A stale property names a window that is gone or no longer points to itself.
  bool alive = false;
  // The named window may be gone, and asking for its property would then raise BadWindow. A live
  // window manager's check window carries the same property, naming itself.
  accepted([&] {
    alive = window_property(m_dpy, check, m_atoms.net_supporting_wm_check) == check;
  });
  return alive;
}

void Connection::begin_trap() {
  // Errors arrive asynchronously. This sync lets those of earlier requests reach on_error before
  // the trap starts, so they are not blamed on the trapped calls.
  XSync(m_dpy, False);
  ++errors().trapping;
  errors().trapped = false;
}

bool Connection::end_trap() {
  // Waits until the server has processed the trapped requests while their errors still count;
  // without it a late error would be logged instead and the result would be true.
  XSync(m_dpy, False);
  ErrorState& s = errors();
  --s.trapping;
  bool ok = !s.trapped;
  s.trapped = false;
  return ok;
}

std::vector<XID> Connection::take_vanished() {
  std::vector<XID> out;
  auto& v = errors().vanished;
  for (auto it = v.begin(); it != v.end();) {
    // Entries are removed as they are returned, so each is reported once, though an id appears
    // repeatedly when several requests failed on it. Those of other displays stay for their own
    // connection.
    if (it->first == m_dpy) {
      out.push_back(it->second);
      it = v.erase(it);
    } else {
      ++it;
    }
  }
  return out;
}

}  // namespace platform::x11
