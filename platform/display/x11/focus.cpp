// The keyboard focus between the layer and the X server. The layer's activation asks for
// the focus (through the window manager when one runs); the server's focus, as it stands
// after a batch of events, becomes the layer's activation; the answers to our own
// requests move nothing back. A window manager may give the focus itself or offer it
// with WM_TAKE_FOCUS; both are answered.
#include <algorithm>

#include "display/input_event.h"
#include "display/x11/x11_display.h"

namespace platform::x11 {
namespace {

// A request the server has not answered for this long was refused (or the manager
// answered something else); it no longer explains what the server reports.
constexpr DWORD kRequestLife = 1000;
constexpr size_t kMaxPendingRequests = 8;

// Focus changes that only follow the pointer or a keyboard grab move no activation.
bool real_focus_change(const XFocusChangeEvent& e) {
  return (e.mode == NotifyNormal || e.mode == NotifyWhileGrabbed) && e.detail != NotifyPointer &&
         e.detail != NotifyInferior;
}

void push_focus(input::Event::Kind kind, HWND hwnd) {
  input::Event e;
  e.kind = kind;
  e.window = hwnd;
  input::push(e);
}

}  // namespace

// Every focus-in of ours reads the held keys again, also the one at the end of a window
// manager's keyboard grab: the releases of keys let go during the grab (the Alt of an
// Alt+Tab) went to the manager, and the focus-in while it still held the keyboard came
// too early to see them.
void X11Display::on_focus_in(const XFocusChangeEvent& e) {
  NativeWindow* w = find(e.window);
  if (!w || e.detail == NotifyPointer) return;
  m_resync_keys = true;
  if (!real_focus_change(e)) return;
  m_focus = w->id;
  m_focus_moved = true;
}

void X11Display::on_focus_out(const XFocusChangeEvent& e) {
  NativeWindow* w = find(e.window);
  if (!w || !real_focus_change(e)) return;
  if (m_focus == w->id) m_focus = 0;
  m_focus_moved = true;
}

// A window manager offers the focus: we take it with the offer's time. A window that a
// modal loop has disabled gets it too; the layer then hands the activation on to the
// modal window, as a click on the disabled window would.
void X11Display::on_take_focus(NativeWindow& w, Time time) {
  if (w.gone || !w.takes_focus) return;
  if (time != CurrentTime) m_connection->last_time = time;
  XSetInputFocus(m_connection->dpy(), w.id, RevertToParent, time);
}

void X11Display::settle_focus() {
  // Only a change of the server's focus says anything new; the focus we know of may still
  // be the one before our latest request.
  if (m_focus_moved) settle_activation();
  m_focus_moved = false;
  // After the activation, so that the releases of keys let go elsewhere reach the focus.
  // Only while ours has the focus: a focus that left in the same batch reads them when
  // it comes back.
  if (m_resync_keys && m_focus)
    for (const input::Event& k : m_keyboard.resync(m_connection->dpy())) input::push(k);
  m_resync_keys = false;
}

void X11Display::settle_activation() {
  DWORD now = GetTickCount();
  while (!m_focus_requests.empty() && now - m_focus_requests.front().asked > kRequestLife) m_focus_requests.pop_front();
  // The newest of our requests for the window that has the focus now: the answer to it,
  // and to every older one.
  auto answered = std::find_if(m_focus_requests.rbegin(), m_focus_requests.rend(),
                               [&](const FocusRequest& r) { return r.id == m_focus; });
  if (m_focus && answered != m_focus_requests.rend()) {
    m_focus_requests.erase(m_focus_requests.begin(), answered.base());
    return;
  }
  if (m_focus == m_layer_active) return;
  if (!m_focus) {
    // On its way to one of our windows while a request of ours is pending; else another
    // program has the keyboard now.
    if (!m_focus_requests.empty()) return;
    NativeWindow* left = find(m_layer_active);
    m_layer_active = 0;
    if (left) push_focus(input::Event::focus_out, left->hwnd);
    return;
  }
  // The window manager or the user moved the focus to one of our windows.
  m_focus_requests.clear();
  m_layer_active = m_focus;
  if (NativeWindow* w = find(m_focus)) push_focus(input::Event::focus_in, w->hwnd);
}

// The layer activated a window. What the display itself reported, or asked for last,
// needs no request.
void X11Display::set_focus(HWND top) {
  NativeWindow* w = find(top);
  if (!w || w->gone || !w->mapped) return;
  bool managed = !w->override_redirect && m_connection->window_manager_running();
  if (w->id == m_layer_active || (w->id == m_focus && m_focus_requests.empty())) {
    m_layer_active = w->id;
    // Without a manager the layer's z-order is the server's.
    if (!managed) XRaiseWindow(m_connection->dpy(), w->id);
    return;
  }
  m_layer_active = w->id;
  if (w->map_due)
    w->focus_due = true;  // asked for right after the map
  else
    ask_for_focus(*w);
}

void X11Display::ask_for_focus(NativeWindow& w) {
  if (!w.override_redirect && m_connection->window_manager_running()) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w.id;
    e.xclient.message_type = m_connection->atoms().net_active_window;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // a normal application asks
    e.xclient.data.l[1] = static_cast<long>(m_connection->last_time);
    e.xclient.data.l[2] = static_cast<long>(m_focus);  // our window that has the focus now
    XSendEvent(m_connection->dpy(), m_connection->root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else {
    XRaiseWindow(m_connection->dpy(), w.id);
    XSetInputFocus(m_connection->dpy(), w.id, RevertToParent, CurrentTime);
  }
  m_focus_requests.push_back(FocusRequest{w.id, GetTickCount()});
  if (m_focus_requests.size() > kMaxPendingRequests) m_focus_requests.pop_front();
}

void X11Display::forget_focus_of(::Window id) {
  std::erase_if(m_focus_requests, [&](const FocusRequest& r) { return r.id == id; });
  if (m_focus == id) m_focus = 0;
  if (m_layer_active == id) m_layer_active = 0;
}

}  // namespace platform::x11
