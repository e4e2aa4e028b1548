// X events become the layer's hardware input: keys, buttons, wheel and motion in root
// coordinates divided by the scale, the window manager's moves and close requests. Moves,
// states and focus changes are told to the layer once a batch of events has been read,
// each as it stands then. Exposed parts are shown again from the surface at once,
// without any window procedure.
//
// Sections: dispatch | keyboard and mouse | window manager
#include <X11/Xutil.h>

#include <algorithm>

#include "display/input_event.h"
#include "display/x11/x11_display.h"

namespace platform::x11 {
namespace {

RECT unite(const RECT& a, const RECT& b) {
  if (a.right <= a.left || a.bottom <= a.top) return b;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace

// ---------------------------------------------------------------- dispatch

void X11Display::convert_pending() {
  ::Display* d = c_->dpy();
  while (XEventsQueued(d, QueuedAlready) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    if (XFilterEvent(&e, None)) continue;  // the input method's: a dead key, a Compose sequence
    handle(e);
  }
  forget_vanished();
  settle_states();
  settle_focus();
}

void X11Display::handle(XEvent& e) {
  switch (e.type) {
    case KeyPress:
    case KeyRelease: on_key(e.xkey); break;
    case ButtonPress:
    case ButtonRelease: on_button(e.xbutton); break;
    case MotionNotify: on_motion(e.xmotion); break;
    case EnterNotify:
      if (e.xcrossing.mode == NotifyNormal) {
        input::Event m;
        m.kind = input::Event::mouse_move;
        m.pt = to_layer(e.xcrossing.x_root, e.xcrossing.y_root);
        m.time = static_cast<DWORD>(e.xcrossing.time);
        input::push(m);
      }
      break;
    case Expose: on_expose(e.xexpose); break;
    case ConfigureNotify: on_configure(e.xconfigure); break;
    case ReparentNotify:
      if (NativeWindow* w = find(e.xreparent.window)) w->parent = e.xreparent.parent;
      break;
    case DestroyNotify:
      if (NativeWindow* w = find(e.xdestroywindow.window)) w->gone = true;
      break;
    case FocusIn:
      input_method_->focus(e.xfocus.window, true);
      on_focus_in(e.xfocus);
      break;
    case FocusOut: on_focus_out(e.xfocus); break;
    case ClientMessage: on_client_message(e.xclient); break;
    case PropertyNotify:
      if (!selections_->handle(e)) on_property(e.xproperty);
      break;
    case SelectionRequest:
    case SelectionClear:
    case SelectionNotify: selections_->handle(e); break;
    case MappingNotify:
      if (e.xmapping.request != MappingPointer) XRefreshKeyboardMapping(&e.xmapping);
      if (e.xmapping.request == MappingModifier) keyboard_.modifiers_changed();
      break;
    default: break;
  }
}

void X11Display::forget_vanished() {
  for (XID id : c_->take_vanished())
    if (NativeWindow* w = find(static_cast<::Window>(id))) w->gone = true;
}

// ---------------------------------------------------------------- keyboard and mouse

// An event's modifier state is the server's: a modifier it shows released is released,
// also when its release went to a window manager's grab.
void X11Display::follow_modifiers(unsigned state) {
  for (const input::Event& up : keyboard_.follow_modifiers(c_->dpy(), state)) input::push(up);
}

void X11Display::on_key(XKeyEvent& e) {
  c_->last_time = e.time;
  follow_modifiers(e.state);
  input::Event key;
  Composed composed;
  bool by_method = e.type == KeyPress && input_method_->lookup(e, &composed.symbol, &composed.text);
  if (keyboard_.translate(e, &key, by_method ? &composed : nullptr)) input::push(key);
}

void X11Display::on_button(const XButtonEvent& e) {
  // A click is hit-tested on the layer's rectangles: moves before it must be known first.
  settle_states();
  c_->last_time = e.time;
  follow_modifiers(e.state);
  bool press = e.type == ButtonPress;
  // Handed on to another program: the layer still hears of a press, so that an open
  // drop-down list closes, but a wheel step scrolls only what is under the pointer.
  if (pass_on_press(e) && (e.button == Button4 || e.button == Button5)) return;
  input::Event b;
  b.pt = to_layer(e.x_root, e.y_root);
  b.time = static_cast<DWORD>(e.time);
  switch (e.button) {
    case Button1: b.button = 0; break;
    case Button2: b.button = 2; break;
    case Button3: b.button = 1; break;
    case Button4:
    case Button5:
      if (!press) return;  // a wheel step is one press and release
      b.kind = input::Event::wheel;
      b.wheel_delta = e.button == Button4 ? 120 : -120;
      input::push(b);
      return;
    default: return;
  }
  b.kind = press ? input::Event::button_down : input::Event::button_up;
  input::push(b);
}

void X11Display::on_motion(const XMotionEvent& e) {
  // Only the latest of a run of motions matters.
  ::Display* d = c_->dpy();
  if (XEventsQueued(d, QueuedAlready) > 0) {
    XEvent next;
    XPeekEvent(d, &next);
    if (next.type == MotionNotify) return;
  }
  input::Event m;
  m.kind = input::Event::mouse_move;
  m.pt = to_layer(e.x_root, e.y_root);
  m.time = static_cast<DWORD>(e.time);
  input::push(m);
}

// ---------------------------------------------------------------- window manager

void X11Display::on_expose(const XExposeEvent& e) {
  NativeWindow* w = find(e.window);
  if (!w) return;
  w->exposed = unite(w->exposed, RECT{e.x, e.y, e.x + e.width, e.y + e.height});
  if (e.count > 0) return;
  RECT area = w->exposed;
  w->exposed = RECT{};
  repaint(*w, area);
}

// The geometry is kept and told with the window's state at the end of the batch
// (states.cpp): a window manager that maximises moves and sets the state in either order.
void X11Display::on_configure(const XConfigureEvent& e) {
  NativeWindow* w = find(e.window);
  if (!w || w->gone) return;
  Geometry g{e.x, e.y, e.width, e.height};
  // A real event of a window inside a window manager's frame is relative to the frame;
  // the manager's synthetic ones are in root coordinates.
  if (!e.send_event && w->parent && w->parent != c_->root()) {
    ::Window child = 0;
    if (!XTranslateCoordinates(c_->dpy(), w->id, c_->root(), 0, 0, &g.x, &g.y, &child)) return;
  }
  auto echo = std::find(w->requested.begin(), w->requested.end(), g);
  if (echo != w->requested.end()) {
    w->requested.erase(w->requested.begin(), echo + 1);
    return;
  }
  if (g == w->geometry) return;
  if (!w->moved) w->batch_start = w->geometry;
  w->geometry = g;
  w->requested.clear();
  w->moved = true;
}

void X11Display::on_client_message(const XClientMessageEvent& e) {
  NativeWindow* w = find(e.window);
  const Atoms& a = c_->atoms();
  if (!w || e.message_type != a.wm_protocols || e.format != 32) return;
  auto protocol = static_cast<Atom>(e.data.l[0]);
  auto time = static_cast<Time>(e.data.l[1]);
  if (protocol == a.wm_delete_window) {
    input::Event close;
    close.kind = input::Event::close_request;
    close.window = w->hwnd;
    close.time = static_cast<DWORD>(time);
    input::push(close);
  } else if (protocol == a.wm_take_focus) {
    on_take_focus(*w, time);
  }
}

}  // namespace platform::x11
