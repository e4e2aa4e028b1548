// Window properties for the window manager: names in UTF-8 (and Latin-1 where that
// suffices), WM_CLASS, the icon as _NET_WM_ICON, size hints, window type and
// decorations, the protocols and the focus model, the user time, the initial state, and
// the maximised or minimised state both ways.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "display/x11/native_window.h"
#include "core/codepage.h"

namespace platform::x11 {
namespace {

void set_text(Connection& c, ::Window w, Atom property, Atom type, std::string_view text) {
  XChangeProperty(c.dpy(), w, property, type, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

void set_longs(Connection& c, ::Window w, Atom property, Atom type, const std::vector<long>& values) {
  XChangeProperty(c.dpy(), w, property, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
}

// Windows-1252 and Latin-1 agree everywhere except 0x80-0x9F.
bool latin1_compatible(std::string_view text) {
  for (char ch : text) {
    auto b = static_cast<unsigned char>(ch);
    if (b >= 0x80 && b < 0xA0) return false;
  }
  return true;
}

}  // namespace

bool has_caption(const TopLevel& top) { return (top.style & WS_CAPTION) == WS_CAPTION && !top.popup_menu; }

Margins margins_of(const TopLevel& top) {
  if (!has_caption(top)) return Margins{};
  LONG w = top.rect.right - top.rect.left, h = top.rect.bottom - top.rect.top;
  return Margins{top.client.left, top.client.top, w - top.client.right, h - top.client.bottom};
}

Geometry shown_geometry(const RECT& rect, const Margins& m, const Scale& s) {
  int w = static_cast<int>(rect.right - rect.left) - m.left - m.right;
  int h = static_cast<int>(rect.bottom - rect.top) - m.top - m.bottom;
  return Geometry{s.out(static_cast<int>(rect.left) + m.left), s.out(static_cast<int>(rect.top) + m.top),
                  w > 0 ? s.out(w) : 1, h > 0 ? s.out(h) : 1};
}

// A size the window manager chose that is no multiple of the scale shows the layer's
// pixels that fit whole; the rest of the X window is filled.
RECT layer_rect(const Geometry& g, const Margins& m, const Scale& s) {
  int x = s.in(g.x), y = s.in(g.y);
  int w = std::max(1, g.width / s.n), h = std::max(1, g.height / s.n);
  return RECT{x - m.left, y - m.top, x + w + m.right, y + h + m.bottom};
}

void set_names(Connection& c, ::Window w, std::string_view cp1252_title) {
  const Atoms& a = c.atoms();
  std::string utf8 = cp1252_to_utf8(cp1252_title);
  set_text(c, w, a.net_wm_name, a.utf8_string, utf8);
  set_text(c, w, a.net_wm_icon_name, a.utf8_string, utf8);
  // Old readers of WM_NAME expect Latin-1 text of type STRING.
  bool latin1 = latin1_compatible(cp1252_title);
  set_text(c, w, XA_WM_NAME, latin1 ? XA_STRING : a.utf8_string, latin1 ? cp1252_title : utf8);
  set_text(c, w, XA_WM_ICON_NAME, latin1 ? XA_STRING : a.utf8_string, latin1 ? cp1252_title : utf8);
}

void set_class(Connection& c, ::Window w, const std::string& class_name) {
  std::string name = "xr-host";
  std::string cls = class_name.empty() ? name : class_name;
  XClassHint hint{name.data(), cls.data()};
  XSetClassHint(c.dpy(), w, &hint);
  long pid = static_cast<long>(getpid());
  set_longs(c, w, c.atoms().net_wm_pid, XA_CARDINAL, {pid});
  char host[256] = "";
  if (gethostname(host, sizeof host - 1) == 0) set_text(c, w, XA_WM_CLIENT_MACHINE, XA_STRING, host);
}

// _NET_WM_ICON: width, height, then the rows of straight ARGB pixels, one CARDINAL
// (a long on the client side) each; at a scale above 1 the enlarged icon follows, so the
// window manager can choose.
void set_icon(Connection& c, ::Window w, const ICONIMAGEA* icon) {
  Atom property = c.atoms().net_wm_icon;
  if (!icon || !icon->pixels || icon->width <= 0 || icon->height <= 0 || icon->width > 1024 ||
      icon->height > 1024) {
    XDeleteProperty(c.dpy(), w, property);
    return;
  }
  std::vector<long> values;
  auto add = [&](int n) {
    values.push_back(icon->width * n);
    values.push_back(icon->height * n);
    for (int y = 0; y < icon->height * n; ++y)
      for (int x = 0; x < icon->width * n; ++x)
        values.push_back(static_cast<long>(icon->pixels[static_cast<size_t>(y / n) * icon->width + x / n]));
  };
  add(1);
  if (c.scale().n > 1) add(c.scale().n);
  set_longs(c, w, property, XA_CARDINAL, values);
}

// The layer chose the position, so the window manager keeps it, and keeps the client
// window where it is asked to be (static gravity): a saved placement comes back
// unchanged. Windows without a sizing frame keep their size.
void set_size_hints(Connection& c, const NativeWindow& w) {
  XSizeHints hints{};
  hints.flags = USPosition | USSize | PWinGravity;
  if (c.scale().n > 1) {
    // Sizes the user drags to stay whole layer pixels.
    hints.flags |= PResizeInc | PBaseSize;
    hints.width_inc = hints.height_inc = c.scale().n;
  }
  hints.x = w.geometry.x;
  hints.y = w.geometry.y;
  hints.width = w.geometry.width;
  hints.height = w.geometry.height;
  hints.win_gravity = StaticGravity;
  if (!w.resizable) {
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = hints.max_width = w.geometry.width;
    hints.min_height = hints.max_height = w.geometry.height;
  }
  XSetWMNormalHints(c.dpy(), w.id, &hints);
}

void set_window_type(Connection& c, ::Window w, const TopLevel& top) {
  const Atoms& a = c.atoms();
  Atom type = top.popup_menu ? a.net_wm_window_type_dropdown_menu
              : top.owner    ? a.net_wm_window_type_dialog
                             : a.net_wm_window_type_normal;
  set_longs(c, w, a.net_wm_window_type, XA_ATOM, {static_cast<long>(type)});
  if (!has_caption(top) && !top.popup_menu) {
    // Caption-less windows draw their own frame: no decorations (flags: decorations).
    set_longs(c, w, a.motif_wm_hints, a.motif_wm_hints, {2, 0, 0, 0, 0});
  }
}

// The focus model: a window that takes the focus is "locally active" - the window manager
// may set the focus itself or offer it with WM_TAKE_FOCUS, and we answer either way; one
// that never takes the activation has no input, so no manager gives it the keyboard.
void set_protocols(Connection& c, const NativeWindow& w) {
  Atom protocols[] = {c.atoms().wm_delete_window, c.atoms().wm_take_focus};
  XSetWMProtocols(c.dpy(), w.id, protocols, w.takes_focus ? 2 : 1);
}

void set_initial_state(Connection& c, const NativeWindow& w, bool iconic) {
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = w.takes_focus ? True : False;
  hints.initial_state = iconic ? IconicState : NormalState;
  XSetWMHints(c.dpy(), w.id, &hints);
}

void set_user_time(Connection& c, ::Window w, Time time) {
  set_longs(c, w, c.atoms().net_wm_user_time, XA_CARDINAL, {static_cast<long>(time)});
}

void set_maximized(Connection& c, NativeWindow& w, bool maximized) {
  const Atoms& a = c.atoms();
  if (w.maximized == maximized) return;
  w.maximized = maximized;
  if (!w.mapped) {
    if (maximized)
      set_longs(c, w.id, a.net_wm_state, XA_ATOM,
                {static_cast<long>(a.net_wm_state_maximized_vert), static_cast<long>(a.net_wm_state_maximized_horz)});
    else
      XDeleteProperty(c.dpy(), w.id, a.net_wm_state);
    return;
  }
  // Shown as it was first shown, then asked: a manager that takes a window in maximised
  // may know no other size to restore it to.
  if (w.map_due) {
    w.state_due = true;
    return;
  }
  ask_maximized(c, w);
}

void ask_maximized(Connection& c, const NativeWindow& w) {
  const Atoms& a = c.atoms();
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w.id;
  e.xclient.message_type = a.net_wm_state;
  e.xclient.format = 32;
  e.xclient.data.l[0] = w.maximized ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
  e.xclient.data.l[1] = static_cast<long>(a.net_wm_state_maximized_vert);
  e.xclient.data.l[2] = static_cast<long>(a.net_wm_state_maximized_horz);
  e.xclient.data.l[3] = 1;  // a normal application asks
  XSendEvent(c.dpy(), c.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

namespace {

std::vector<long> property_values(Connection& c, ::Window w, Atom property, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(c.dpy(), w, property, 0, 32, False, type, &actual, &format, &count, &after, &data) ==
          Success &&
      data && format == 32)
    values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  if (data) XFree(data);
  return values;
}

}  // namespace

int maximised_parts(Connection& c, ::Window w) {
  const Atoms& a = c.atoms();
  std::vector<long> net = property_values(c, w, a.net_wm_state, XA_ATOM);
  auto has = [&](Atom atom) { return std::find(net.begin(), net.end(), static_cast<long>(atom)) != net.end(); };
  return (has(a.net_wm_state_maximized_vert) ? 1 : 0) | (has(a.net_wm_state_maximized_horz) ? 2 : 0);
}

int managed_state(Connection& c, ::Window w) {
  const Atoms& a = c.atoms();
  std::vector<long> wm_state = property_values(c, w, a.wm_state, a.wm_state);
  std::vector<long> net = property_values(c, w, a.net_wm_state, XA_ATOM);
  auto has = [&](Atom atom) { return std::find(net.begin(), net.end(), static_cast<long>(atom)) != net.end(); };
  if ((!wm_state.empty() && wm_state[0] == IconicState) || has(a.net_wm_state_hidden)) return SW_SHOWMINIMIZED;
  if (has(a.net_wm_state_maximized_vert) && has(a.net_wm_state_maximized_horz)) return SW_SHOWMAXIMIZED;
  return SW_SHOWNORMAL;
}

}  // namespace platform::x11
