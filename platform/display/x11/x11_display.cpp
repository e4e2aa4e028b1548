// The x11 display's window requests: creating, showing, moving and naming X windows,
// cursors, focus and pointer grabs, presenting surfaces, and waiting for events.
//
// Sections: opening | windows | showing and moving | focus, capture, cursor | pixels | waiting
#include "display/x11/x11_display.h"

#include <poll.h>

#include <X11/Xutil.h>

#include <cerrno>

namespace platform::x11 {
namespace {

constexpr long kEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | ExposureMask | StructureNotifyMask | FocusChangeMask;
constexpr size_t kMaxPendingRequests = 8;

bool minimizing(int command) {
  return command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE;
}

}  // namespace

// ---------------------------------------------------------------- opening

X11Display::X11Display(std::unique_ptr<Connection> connection) : c_(std::move(connection)), cursors_(*c_) {
  gc_ = XCreateGC(c_->dpy(), c_->root(), 0, nullptr);
}

X11Display::~X11Display() {
  if (grabbed_) XUngrabPointer(c_->dpy(), CurrentTime);
  for (auto& [hwnd, w] : windows_)
    if (!w->gone) XDestroyWindow(c_->dpy(), w->id);
  ids_.clear();
  windows_.clear();
  XFreeGC(c_->dpy(), gc_);
}

SIZE X11Display::desktop_size() const {
  return SIZE{DisplayWidth(c_->dpy(), c_->screen()), DisplayHeight(c_->dpy(), c_->screen())};
}

NativeWindow* X11Display::find(HWND hwnd) {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : it->second.get();
}

NativeWindow* X11Display::find(::Window id) {
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- windows

void X11Display::create_window(const TopLevel& top, Surface& surface) {
  if (find(top.hwnd)) destroy_window(top.hwnd);
  auto w = std::make_unique<NativeWindow>(*c_);
  w->hwnd = top.hwnd;
  w->surface = &surface;
  w->margins = margins_of(top);
  w->override_redirect = top.popup_menu;
  w->decorated = has_caption(top);
  w->resizable = (top.style & WS_THICKFRAME) != 0;
  w->geometry = shown_geometry(top.rect, w->margins);
  w->parent = c_->root();

  XSetWindowAttributes a{};
  a.background_pixmap = None;  // no flash of a background before the first picture
  a.bit_gravity = NorthWestGravity;
  a.override_redirect = top.popup_menu ? True : False;
  a.event_mask = kEventMask;
  a.cursor = cursor_set_ ? cursors_.get(cursor_) : None;  // until the layer names one: the root's
  unsigned long mask = CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWEventMask | (a.cursor ? CWCursor : 0);
  const Geometry& g = w->geometry;
  w->id = XCreateWindow(c_->dpy(), c_->root(), g.x, g.y, static_cast<unsigned>(g.width),
                        static_cast<unsigned>(g.height), 0, CopyFromParent, InputOutput, CopyFromParent, mask, &a);

  set_names(*c_, w->id, top.title);
  set_class(*c_, w->id, top.class_name);
  set_window_type(*c_, w->id, top);
  if (!top.popup_menu) {
    set_size_hints(*c_, *w);
    set_protocols(*c_, w->id);
    set_initial_state(*c_, w->id, false);
    if (NativeWindow* owner = top.owner ? find(top.owner) : nullptr) XSetTransientForHint(c_->dpy(), w->id, owner->id);
  }
  ids_[w->id] = w.get();
  windows_[top.hwnd] = std::move(w);
}

void X11Display::destroy_window(HWND hwnd) {
  NativeWindow* w = find(hwnd);
  if (!w) return;
  std::erase(focus_requests_, w->id);
  if (focus_wanted_ == w->id) focus_wanted_ = 0;
  if (!w->gone) XDestroyWindow(c_->dpy(), w->id);
  ids_.erase(w->id);
  windows_.erase(hwnd);
}

void X11Display::set_title(HWND hwnd, std::string_view title) {
  if (NativeWindow* w = find(hwnd); w && !w->gone) set_names(*c_, w->id, title);
}

void X11Display::set_icon(HWND hwnd, const ICONIMAGEA* icon) {
  if (NativeWindow* w = find(hwnd); w && !w->gone) x11::set_icon(*c_, w->id, icon);
}

// ---------------------------------------------------------------- showing and moving

void X11Display::show_window(HWND hwnd, bool show, int show_command) {
  NativeWindow* w = find(hwnd);
  if (!w || w->gone) return;
  if (show)
    map(*w, show_command);
  else
    unmap(*w);
}

void X11Display::map(NativeWindow& w, int show_command) {
  if (!w.override_redirect) {
    set_maximized(*c_, w, show_command == SW_SHOWMAXIMIZED);
    if (!w.mapped) set_initial_state(*c_, w.id, minimizing(show_command));
  }
  if (!w.mapped) XMapRaised(c_->dpy(), w.id);
  w.mapped = true;
  if (minimizing(show_command) && !w.override_redirect) XIconifyWindow(c_->dpy(), w.id, c_->screen());
}

void X11Display::unmap(NativeWindow& w) {
  if (!w.mapped) return;
  w.mapped = false;
  // A managed window is withdrawn so that the window manager forgets it until shown again.
  if (w.override_redirect)
    XUnmapWindow(c_->dpy(), w.id);
  else
    XWithdrawWindow(c_->dpy(), w.id, c_->screen());
}

void X11Display::move_window(HWND hwnd, const RECT& rect, const RECT& client) {
  NativeWindow* w = find(hwnd);
  if (!w || w->gone) return;
  if (w->decorated)
    w->margins = Margins{client.left, client.top, (rect.right - rect.left) - client.right,
                         (rect.bottom - rect.top) - client.bottom};
  request_geometry(*w, shown_geometry(rect, w->margins));
}

// The server reports every move back in a ConfigureNotify; the ones we asked for are
// remembered so that their echo is not taken for the window manager's doing.
void X11Display::request_geometry(NativeWindow& w, const Geometry& g) {
  const Geometry& latest = w.requested.empty() ? w.geometry : w.requested.back();
  if (g == latest) return;
  XMoveResizeWindow(c_->dpy(), w.id, g.x, g.y, static_cast<unsigned>(g.width), static_cast<unsigned>(g.height));
  w.requested.push_back(g);
  if (w.requested.size() > kMaxPendingRequests) w.requested.pop_front();
  w.geometry = g;
  if (!w.override_redirect) set_size_hints(*c_, w);
}

// ---------------------------------------------------------------- focus, capture, cursor

void X11Display::set_focus(HWND top) {
  NativeWindow* w = find(top);
  if (!w || w->gone || !w->mapped) return;
  if (focus_wanted_ == w->id) {
    // The server reports nothing when the focus stays where it is.
    XRaiseWindow(c_->dpy(), w->id);
    return;
  }
  if (!w->override_redirect && c_->window_manager_running()) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w->id;
    e.xclient.message_type = c_->atoms().net_active_window;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // a normal application asks
    e.xclient.data.l[1] = static_cast<long>(c_->last_time);
    XSendEvent(c_->dpy(), c_->root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else {
    XRaiseWindow(c_->dpy(), w->id);
    XSetInputFocus(c_->dpy(), w->id, RevertToParent, CurrentTime);
  }
  focus_wanted_ = w->id;
  focus_requests_.push_back(w->id);
  if (focus_requests_.size() > kMaxPendingRequests) focus_requests_.pop_front();
}

// While a control holds the capture, every click reaches us, also those outside our
// windows: that is how open drop-down lists and menus notice a click elsewhere.
void X11Display::set_capture(HWND top, bool on) {
  if (!on) {
    if (grabbed_) XUngrabPointer(c_->dpy(), CurrentTime);
    grabbed_ = false;
    return;
  }
  NativeWindow* w = find(top);
  if (!w || w->gone || !w->mapped) return;
  unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  grabbed_ = XGrabPointer(c_->dpy(), w->id, False, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) ==
             GrabSuccess;
}

void X11Display::set_cursor(HCURSOR cursor) {
  cursor_ = cursor;
  cursor_set_ = true;
  Cursor shape = cursors_.get(cursor);
  for (auto& [hwnd, w] : windows_) {
    if (w->gone) continue;
    if (shape)
      XDefineCursor(c_->dpy(), w->id, shape);
    else
      XUndefineCursor(c_->dpy(), w->id);
  }
}

// ---------------------------------------------------------------- pixels

void X11Display::present(HWND hwnd, const Surface& surface, const RECT& dirty) {
  NativeWindow* w = find(hwnd);
  if (!w || w->gone || !w->mapped) return;
  w->image.put(w->id, gc_, surface, dirty, w->origin(), w->size());
}

void X11Display::repaint(NativeWindow& w, const RECT& area) {
  if (w.gone || !w.surface) return;
  POINT o = w.origin();
  RECT in_surface{area.left + o.x, area.top + o.y, area.right + o.x, area.bottom + o.y};
  w.image.put(w.id, gc_, *w.surface, in_surface, o, w.size());
}

// ---------------------------------------------------------------- waiting

bool X11Display::wait_input(int timeout_ms) {
  ::Display* d = c_->dpy();
  if (!XPending(d)) {
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    if (poll(&p, 1, timeout_ms) < 0 && errno != EINTR) return false;
  }
  if (XPending(d)) convert_pending();
  return true;
}

void X11Display::poll_input() {
  if (XPending(c_->dpy())) convert_pending();
}

}  // namespace platform::x11

namespace platform {

std::unique_ptr<Display> make_x11_display(std::string* reason) {
  auto connection = x11::Connection::open(reason);
  if (!connection) return nullptr;
  return std::make_unique<x11::X11Display>(std::move(connection));
}

}  // namespace platform
