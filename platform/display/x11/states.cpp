// The window manager's states of our windows, both ways: the layer's maximising,
// restoring and minimising become requests (or properties before the window is first
// shown), and what the manager does on its own - the title bar's buttons, a double click,
// a key of its own - reaches the layer as the state and the rectangle that go with it, as
// if the layer had done it.
#include <algorithm>

#include "display/input_event.h"
#include "display/x11/x11_display.h"

namespace platform::x11 {
namespace {

// While our own request is on its way, reports of the old state are no answer to it.
constexpr DWORD kStateRequestLife = 1000;
// Moves of the manager's this close together are one run (a maximising in steps).
constexpr DWORD kMoveRun = 1000;

}  // namespace

void X11Display::on_property(const XPropertyEvent& e) {
  NativeWindow* w = find(e.window);
  const Atoms& a = m_connection->atoms();
  if (!w || (e.atom != a.net_wm_state && e.atom != a.wm_state)) return;
  w->state_changed = true;
  if (static_cast<long>(e.serial - w->asked_serial) >= 0) w->answered = true;
}

void X11Display::ask_for_state(NativeWindow& w, const Showing& how) {
  int was = w.state;
  if (how.state == was && w.mapped) return;
  w.state = how.state;
  w.asked_state = true;
  w.asked_state_until = GetTickCount() + kStateRequestLife;
  w.asked_serial = NextRequest(m_connection->dpy());
  w.answered = false;
  bool managed = m_connection->window_manager_running();
  switch (how.state) {
    case SW_SHOWMAXIMIZED:
      // The manager keeps the geometry a window had when it was maximised to restore it
      // to: that must be the layer's normal rectangle.
      if (managed && !w.maximized) request_geometry(w, shown_geometry(how.normal, w.margins, scale()));
      set_maximized(*m_connection, w, true);
      break;
    case SW_SHOWMINIMIZED:
      if (w.on_server()) XIconifyWindow(m_connection->dpy(), w.id, m_connection->screen());
      return;
    default: set_maximized(*m_connection, w, false); break;
  }
  // Before the window is shown the state is our own property: its change is no answer.
  if (!w.on_server()) w.asked_serial = NextRequest(m_connection->dpy());
  // A minimised window comes back when it is mapped again.
  if (w.on_server() && was == SW_SHOWMINIMIZED) XMapRaised(m_connection->dpy(), w.id);
}

// The manager's state of a window is read once its moves and property changes of a batch
// are in. Two things make that less simple than it looks. A report that contradicts our
// own request before the manager has answered it (no state change after the request
// yet) is from before it: it waits, and is looked at again once the request's time is
// over (wait_input wakes up for that); once the manager has answered, what it reports is
// the user's doing. And a manager may move a window first and tell the state afterwards,
// or maximise it in two steps: when a window becomes (partly) maximised right after a run
// of the manager's moves, the rectangle it had before those moves is the one to restore
// to.
void X11Display::settle_states() {
  DWORD now = GetTickCount();
  for (auto& [hwnd, wp] : m_windows) {
    NativeWindow& w = *wp;
    if (!(w.moved || w.state_changed) || w.gone) continue;
    bool partly = false;
    int state = reported_state(w, &partly);
    bool deferred = false;
    if (state == w.state) {
      w.asked_state = false;  // the manager did as we asked
    } else if (waits_for_answer(w, partly, now)) {
      state = w.state;        // not yet: what it reports is from before our request
      partly = false;
      deferred = true;
    }
    input::Event e;
    e.window = w.hwnd;
    e.show_state = state;
    e.partly_maximised = partly;
    bool changed = state != w.state;
    follow_moves(w, e, changed, now);
    if (changed) {
      w.state = state;
      w.last_change = now;
      if (state != SW_SHOWMINIMIZED) w.maximized = state == SW_SHOWMAXIMIZED;
    }
    e.kind = changed ? input::Event::state_changed : input::Event::configured;
    // A new state before the manager's move: the geometry is still the old state's.
    if (w.moved || !changed) e.rect = layer_rect(w.geometry, w.margins, scale());
    if (changed || w.moved) input::push(e);
    w.moved = false;
    w.state_changed = deferred;
  }
}

int X11Display::reported_state(NativeWindow& w, bool* partly) {
  *partly = false;
  if (!w.on_server() || w.override_redirect) return w.state;
  int state = managed_state(*m_connection, w.id);
  *partly = state == SW_SHOWNORMAL && maximised_parts(*m_connection, w.id) != 0;
  return state;
}

// Also while the manager maximises in steps after we asked for the maximising.
bool X11Display::waits_for_answer(const NativeWindow& w, bool partly, DWORD now) const {
  return w.asked_state && static_cast<int32_t>(w.asked_state_until - now) > 0 &&
         (!w.answered || (partly && w.state == SW_SHOWMAXIMIZED));
}

// A run of the manager's moves of a normal window begins at a normal rectangle, unless
// it only ends a restoring; a maximising right after it restores to that rectangle.
void X11Display::follow_moves(NativeWindow& w, input::Event& e, bool changed, DWORD now) {
  bool in_run = w.last_move && now - w.last_move <= kMoveRun;
  bool normal_now = e.show_state == SW_SHOWNORMAL && !e.partly_maximised;
  if (w.moved && !changed && normal_now) {
    if (!in_run) {
      w.before_moves = w.batch_start;
      w.before_moves_normal = !(w.last_change && now - w.last_change <= kMoveRun);
    }
    w.last_move = now;
    return;
  }
  bool maximising = (changed && e.show_state == SW_SHOWMAXIMIZED) || e.partly_maximised;
  if (in_run && w.before_moves_normal && w.state == SW_SHOWNORMAL && maximising)
    e.normal = layer_rect(w.before_moves, w.margins, scale());
}

// Until then a deferred report is looked at again (1: now); -1 when none waits.
int X11Display::next_state_check() const {
  DWORD now = GetTickCount();
  int soonest = -1;
  for (const auto& [hwnd, w] : m_windows) {
    if (!w->state_changed || !w->asked_state || w->gone) continue;
    int left = std::max(0, static_cast<int>(static_cast<int32_t>(w->asked_state_until - now))) + 1;
    if (soonest < 0 || left < soonest) soonest = left;
  }
  return soonest;
}

}  // namespace platform::x11
