// The x11 display's window requests: creating, showing, moving and naming X windows,
// cursors and pointer grabs, presenting surfaces at the display's scale, and waiting for
// events.
//
// Sections: opening | windows | showing and moving | capture, cursor | pixels | waiting
#include "display/x11/x11_display.h"

#include <poll.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>

namespace platform::x11 {
namespace {

constexpr long kEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | ExposureMask | StructureNotifyMask | FocusChangeMask |
                            PropertyChangeMask;
constexpr size_t kMaxPendingRequests = 8;
constexpr unsigned long kBeyondSurface = 0xC0C0C0;  // the classic face grey

}  // namespace

// ---------------------------------------------------------------- opening

X11Display::X11Display(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)), m_cursors(*m_connection) {
  m_gc = XCreateGC(m_connection->dpy(), m_connection->root(), 0, nullptr);
  m_input_method = std::make_unique<InputMethod>(m_connection->dpy());
  m_selections = std::make_unique<Selections>(*m_connection);
}

X11Display::~X11Display() {
  hand_over_clipboard();
  m_selections.reset();
  m_input_method.reset();
  if (m_capture == Capture::buttons) XUngrabButton(m_connection->dpy(), AnyButton, AnyModifier, m_connection->root());
  if (m_capture == Capture::pointer) XUngrabPointer(m_connection->dpy(), CurrentTime);
  for (auto& [hwnd, w] : m_windows)
    if (!w->gone) XDestroyWindow(m_connection->dpy(), w->id);
  m_ids.clear();
  m_windows.clear();
  XFreeGC(m_connection->dpy(), m_gc);
}

SIZE X11Display::desktop_size() const {
  return SIZE{DisplayWidth(m_connection->dpy(), m_connection->screen()) / scale().n, DisplayHeight(m_connection->dpy(), m_connection->screen()) / scale().n};
}

POINT X11Display::to_layer(int x_root, int y_root) const { return POINT{scale().in(x_root), scale().in(y_root)}; }

NativeWindow* X11Display::find(HWND hwnd) {
  auto it = m_windows.find(hwnd);
  return it == m_windows.end() ? nullptr : it->second.get();
}

NativeWindow* X11Display::find(::Window id) {
  auto it = m_ids.find(id);
  return it == m_ids.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- windows

void X11Display::create_window(const TopLevel& top, Surface& surface) {
  if (find(top.hwnd)) destroy_window(top.hwnd);
  auto w = std::make_unique<NativeWindow>(*m_connection);
  w->hwnd = top.hwnd;
  w->surface = &surface;
  w->margins = margins_of(top);
  w->override_redirect = top.popup_menu;
  w->decorated = has_caption(top);
  w->resizable = (top.style & WS_THICKFRAME) != 0;
  w->takes_focus = !top.popup_menu && !(top.ex_style & WS_EX_NOACTIVATE);
  w->geometry = shown_geometry(top.rect, w->margins, scale());
  w->normal = top.rect;
  w->parent = m_connection->root();

  XSetWindowAttributes a{};
  a.background_pixmap = None;  // no flash of a background before the first picture
  a.bit_gravity = NorthWestGravity;
  a.override_redirect = top.popup_menu ? True : False;
  a.event_mask = kEventMask;
  a.cursor = m_cursor_set ? m_cursors.get(m_cursor) : None;  // until the layer names one: the root's
  unsigned long mask = CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWEventMask | (a.cursor ? CWCursor : 0);
  const Geometry& g = w->geometry;
  w->id = XCreateWindow(m_connection->dpy(), m_connection->root(), g.x, g.y, static_cast<unsigned>(g.width),
                        static_cast<unsigned>(g.height), 0, CopyFromParent, InputOutput, CopyFromParent, mask, &a);

  set_names(*m_connection, w->id, top.title);
  set_class(*m_connection, w->id, top.class_name);
  set_window_type(*m_connection, w->id, top);
  if (!top.popup_menu) {
    set_size_hints(*m_connection, *w);
    set_protocols(*m_connection, *w);
    set_initial_state(*m_connection, *w, false);
    if (NativeWindow* owner = top.owner ? find(top.owner) : nullptr) XSetTransientForHint(m_connection->dpy(), w->id, owner->id);
  }
  if (!top.popup_menu) m_input_method->add_window(w->id);
  m_ids[w->id] = w.get();
  m_windows[top.hwnd] = std::move(w);
}

void X11Display::destroy_window(HWND hwnd) {
  NativeWindow* w = find(hwnd);
  if (!w) return;
  forget_focus_of(w->id);
  m_input_method->remove_window(w->id);
  if (!w->gone) XDestroyWindow(m_connection->dpy(), w->id);
  m_ids.erase(w->id);
  m_windows.erase(hwnd);
}

void X11Display::set_title(HWND hwnd, std::string_view title) {
  if (NativeWindow* w = find(hwnd); w && !w->gone) set_names(*m_connection, w->id, title);
}

void X11Display::set_icon(HWND hwnd, const ICONIMAGEA* icon) {
  if (NativeWindow* w = find(hwnd); w && !w->gone) x11::set_icon(*m_connection, w->id, icon);
}

// ---------------------------------------------------------------- showing and moving

void X11Display::show_window(HWND hwnd, bool show, const Showing& how) {
  NativeWindow* w = find(hwnd);
  if (!w || w->gone) return;
  if (show)
    map(*w, how);
  else
    unmap(*w);
}

// A window shown without the activation carries a user time of 0, so that the window
// manager does not give it the focus either; one shown with it carries the time of the
// user's latest input, which lets a manager that prevents focus stealing see it is wanted.
//
// A managed window's first map waits until the program next looks for input. A program
// shows a window as it creates it and places it right after (the saved placement): mapped
// at once, the manager would take the window in at its first size while the move is on
// its way, and some managers then keep that size as the one to restore to. Placed before
// the map, the manager sees one window, with its size and state, as a program on the
// platform shows it.
void X11Display::map(NativeWindow& w, const Showing& how) {
  w.normal = how.normal;
  bool first = !w.mapped;
  if (!w.override_redirect) {
    if (first) {
      set_initial_state(*m_connection, w, how.state == SW_SHOWMINIMIZED);
      if (!how.activate || !w.takes_focus)
        set_user_time(*m_connection, w.id, 0);
      else if (m_connection->last_time != CurrentTime)
        set_user_time(*m_connection, w.id, m_connection->last_time);
    }
    ask_for_state(w, how);
  }
  if (first && !w.override_redirect && m_connection->window_manager_running())
    w.map_due = m_maps_due = true;
  else if (first)
    XMapRaised(m_connection->dpy(), w.id);
  w.mapped = true;
}

void X11Display::send_due_maps() {
  if (!m_maps_due) return;
  m_maps_due = false;
  for (auto& [hwnd, w] : m_windows) {
    if (!w->map_due || w->gone) continue;
    w->map_due = false;
    set_initial_state(*m_connection, *w, w->state == SW_SHOWMINIMIZED);
    XMapRaised(m_connection->dpy(), w->id);
    if (w->state_due) {
      w->asked_serial = NextRequest(m_connection->dpy());
      w->answered = false;
      ask_maximized(*m_connection, *w);
    }
    w->state_due = false;
    if (w->focus_due && m_layer_active == w->id) ask_for_focus(*w);
    w->focus_due = false;
  }
}

void X11Display::unmap(NativeWindow& w) {
  if (!w.mapped) return;
  w.mapped = false;
  if (w.map_due) {  // hidden before the server saw it
    w.map_due = w.focus_due = w.state_due = false;
    return;
  }
  // A managed window is withdrawn so that the window manager forgets it until shown again.
  if (w.override_redirect)
    XUnmapWindow(m_connection->dpy(), w.id);
  else
    XWithdrawWindow(m_connection->dpy(), w.id, m_connection->screen());
}

// While a window manager holds a window maximised, the geometry is its own; without a
// manager the layer's move to the whole desktop is the maximising.
void X11Display::move_window(HWND hwnd, const RECT& rect, const RECT& client) {
  NativeWindow* w = find(hwnd);
  if (!w || w->gone) return;
  if (w->decorated)
    w->margins = Margins{client.left, client.top, (rect.right - rect.left) - client.right,
                         (rect.bottom - rect.top) - client.bottom};
  if (w->maximized && !w->override_redirect && m_connection->window_manager_running()) return;
  request_geometry(*w, shown_geometry(rect, w->margins, scale()));
}

// The server reports every move back in a ConfigureNotify; the ones we asked for are
// remembered so that their echo is not taken for the window manager's doing.
void X11Display::request_geometry(NativeWindow& w, const Geometry& g) {
  const Geometry& latest = w.requested.empty() ? w.geometry : w.requested.back();
  if (g == latest) return;
  XMoveResizeWindow(m_connection->dpy(), w.id, g.x, g.y, static_cast<unsigned>(g.width), static_cast<unsigned>(g.height));
  w.requested.push_back(g);
  if (w.requested.size() > kMaxPendingRequests) w.requested.pop_front();
  w.geometry = g;
  if (!w.override_redirect) set_size_hints(*m_connection, w);
}

// ---------------------------------------------------------------- capture, cursor

// While a control holds the capture, every click reaches us, also those outside our
// windows: that is how open drop-down lists notice a click elsewhere. The clicks come
// through a passive grab of the buttons on the root window, which is active only while a
// button is down: a click on another program's window is then handed on to it (and to
// the window manager, which activates it), as a click beside an open menu is, and a
// manager's key binding (Alt+Tab) may grab the pointer meanwhile. Where another client
// holds a grab of the buttons on the root window, the pointer is grabbed instead, and
// such a click ends at the drop-down list.
void X11Display::set_capture(HWND top, bool on) {
  ::Display* d = m_connection->dpy();
  if (!on) {
    if (m_capture == Capture::buttons) XUngrabButton(d, AnyButton, AnyModifier, m_connection->root());
    if (m_capture == Capture::pointer) XUngrabPointer(d, CurrentTime);
    m_capture = Capture::none;
    return;
  }
  NativeWindow* w = find(top);
  if (!w || w->gone || !w->mapped || m_capture == Capture::buttons) return;
  unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  if (m_capture == Capture::none && m_connection->accepted([&] {
        XGrabButton(d, AnyButton, AnyModifier, m_connection->root(), True, mask, GrabModeSync, GrabModeAsync, None, None);
      })) {
    m_capture = Capture::buttons;
    return;
  }
  m_capture = XGrabPointer(d, w->id, False, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess
                 ? Capture::pointer
                 : Capture::none;
}

// A press that the grab of the buttons froze: one outside our windows goes on to the
// window under the pointer; one on ours is ours until the buttons are up.
bool X11Display::pass_on_press(const XButtonEvent& e) {
  if (m_capture != Capture::buttons || e.type != ButtonPress) return false;
  bool elsewhere = e.window == m_connection->root() || !find(e.window);
  XAllowEvents(m_connection->dpy(), elsewhere ? ReplayPointer : AsyncPointer, CurrentTime);
  XFlush(m_connection->dpy());
  return elsewhere;
}

void X11Display::set_cursor(HCURSOR cursor) {
  m_cursor = cursor;
  m_cursor_set = true;
  Cursor shape = m_cursors.get(cursor);
  for (auto& [hwnd, w] : m_windows) {
    if (w->gone) continue;
    if (shape)
      XDefineCursor(m_connection->dpy(), w->id, shape);
    else
      XUndefineCursor(m_connection->dpy(), w->id);
  }
}

// ---------------------------------------------------------------- pixels

void X11Display::present(HWND hwnd, const Surface& surface, const RECT& dirty) {
  NativeWindow* w = find(hwnd);
  if (!w || w->gone || !w->mapped) return;
  w->image.put(w->id, m_gc, surface, dirty, w->origin(), w->size(), scale());
}

void X11Display::repaint(NativeWindow& w, const RECT& area) {
  if (w.gone || !w.surface) return;
  POINT o = w.origin();
  const Scale& s = scale();
  RECT in_surface{s.in(area.left) + o.x, s.in(area.top) + o.y, s.in_up(area.right) + o.x,
                  s.in_up(area.bottom) + o.y};
  w.image.put(w.id, m_gc, *w.surface, in_surface, o, w.size(), s);
  fill_beyond_surface(w);
}

// The strips of the X window that no surface pixel covers: the window manager made it
// larger than the layer's window, or its size is no multiple of the scale.
void X11Display::fill_beyond_surface(NativeWindow& w) {
  if (w.gone || !w.surface) return;
  POINT o = w.origin();
  int shown_w = std::max(0, scale().out(static_cast<int>(w.surface->width) - o.x));
  int shown_h = std::max(0, scale().out(static_cast<int>(w.surface->height) - o.y));
  if (shown_w >= w.geometry.width && shown_h >= w.geometry.height) return;
  XSetForeground(m_connection->dpy(), m_gc, kBeyondSurface);
  if (shown_w < w.geometry.width)
    XFillRectangle(m_connection->dpy(), w.id, m_gc, shown_w, 0, static_cast<unsigned>(w.geometry.width - shown_w),
                   static_cast<unsigned>(w.geometry.height));
  if (shown_h < w.geometry.height)
    XFillRectangle(m_connection->dpy(), w.id, m_gc, 0, shown_h, static_cast<unsigned>(w.geometry.width),
                   static_cast<unsigned>(w.geometry.height - shown_h));
}

// ---------------------------------------------------------------- waiting

bool X11Display::wait_input(int timeout_ms) { return wait_input_or_wake(timeout_ms, -1); }

// The connection and, when it is given, the descriptor of watched folders' changes.
bool X11Display::wait_input_or_wake(int timeout_ms, int wake) {
  ::Display* d = m_connection->dpy();
  send_due_maps();
  if (!XPending(d)) {
    // A state report that waited for our request's time to pass is looked at then.
    int check = next_state_check();
    if (check >= 0 && (timeout_ms < 0 || check < timeout_ms)) timeout_ms = check;
    pollfd p[2] = {{ConnectionNumber(d), POLLIN, 0}, {wake, POLLIN, 0}};
    if (poll(p, wake >= 0 ? 2 : 1, timeout_ms) < 0 && errno != EINTR) return false;
  }
  if (XPending(d))
    convert_pending();
  else
    settle_states();
  return true;
}

void X11Display::poll_input() {
  send_due_maps();
  if (XPending(m_connection->dpy()))
    convert_pending();
  else if (next_state_check() == 1)  // a deferred state report whose wait is over
    settle_states();
}

// ---------------------------------------------------------------- selections

void X11Display::offer_selection(Selection which, const std::optional<std::string>& text) {
  m_selections->offer(which, text);
  XFlush(m_connection->dpy());
}

bool X11Display::selection_taken(Selection which) {
  poll_input();  // a SelectionClear that has arrived counts
  return m_selections->taken(which);
}

std::optional<std::string> X11Display::foreign_selection(Selection which) { return m_selections->foreign(which); }

void X11Display::hand_over_clipboard() {
  if (m_selections) m_selections->hand_over_clipboard();
}

}  // namespace platform::x11

// The module's one entry: the layer asks it for the display when a program opens X11
// (display.cpp, make_x11_display), and owns what it gets.
extern "C" platform::Display* platform_x11_display(std::string* reason) {
  auto connection = platform::x11::Connection::open(reason);
  if (!connection) return nullptr;
  return new platform::x11::X11Display(std::move(connection));
}
