// The window manager's states of our windows, both ways: the layer's maximising,
// restoring and minimising become requests (or properties before the window is first
// shown), and what the manager does on its own - the title bar's buttons, a double click,
// a key of its own - reaches the layer as the state and the rectangle that go with it, as
// if the layer had done it.
#include "display/x11/x11_display.h"
#include "user/input.h"

namespace platform::x11 {
namespace {

// While our own request is on its way, reports of the old state are no answer to it.
constexpr DWORD kStateRequestLife = 1000;

}  // namespace

void X11Display::on_property(const XPropertyEvent& e) {
  NativeWindow* w = find(e.window);
  const Atoms& a = c_->atoms();
  if (w && (e.atom == a.net_wm_state || e.atom == a.wm_state)) w->state_changed = true;
}

void X11Display::ask_for_state(NativeWindow& w, const Showing& how) {
  int was = w.state;
  if (how.state == was && w.mapped) return;
  w.state = how.state;
  w.asked_state = true;
  w.asked_state_until = GetTickCount() + kStateRequestLife;
  bool managed = c_->window_manager_running();
  switch (how.state) {
    case SW_SHOWMAXIMIZED:
      // The manager keeps the geometry a window had when it was maximised to restore it
      // to: that must be the layer's normal rectangle.
      if (managed && !w.maximized) request_geometry(w, shown_geometry(how.normal, w.margins, scale()));
      set_maximized(*c_, w, true);
      break;
    case SW_SHOWMINIMIZED:
      if (w.mapped) XIconifyWindow(c_->dpy(), w.id, c_->screen());
      return;
    default: set_maximized(*c_, w, false); break;
  }
  // A minimised window comes back when it is mapped again.
  if (w.mapped && was == SW_SHOWMINIMIZED) XMapRaised(c_->dpy(), w.id);
}

void X11Display::settle_states() {
  DWORD now = GetTickCount();
  for (auto& [hwnd, wp] : windows_) {
    NativeWindow& w = *wp;
    if (!(w.moved || w.state_changed) || w.gone) continue;
    int state = w.state;
    bool partly = false;
    if (w.mapped && !w.override_redirect) {
      state = managed_state(*c_, w.id);
      partly = state == SW_SHOWNORMAL && maximised_parts(*c_, w.id) != 0;
    }
    if (state == w.state)
      w.asked_state = false;  // the manager did as we asked
    else if (w.asked_state && static_cast<int32_t>(w.asked_state_until - now) > 0)
      state = w.state;        // not yet: what it reports is from before our request
    bool changed = state != w.state;
    if (changed) {
      w.state = state;
      if (state != SW_SHOWMINIMIZED) w.maximized = state == SW_SHOWMAXIMIZED;
    }
    input::Event e;
    e.kind = changed ? input::Event::state_changed : input::Event::configured;
    e.window = w.hwnd;
    e.show_state = state;
    e.partly_maximised = partly && state == SW_SHOWNORMAL;
    // A new state before the manager's move: the geometry is still the old state's.
    if (w.moved || !changed) e.rect = layer_rect(w.geometry, w.margins, scale());
    if (changed || w.moved) input::push(e);
    w.moved = w.state_changed = false;
  }
}

}  // namespace platform::x11
