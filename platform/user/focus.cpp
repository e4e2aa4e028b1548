// Activation of top-level windows, the keyboard focus and the mouse capture, with the
// platform's notifications (WM_ACTIVATE, WM_KILLFOCUS before WM_SETFOCUS,
// WM_CAPTURECHANGED), what happens to them when windows go away, and when another
// program has the keyboard for a while.
#include "user/focus.h"

#include "display/display.h"
#include "user/window.h"

namespace platform::user {
namespace {

HWND g_focus = nullptr;
HWND g_active = nullptr;
HWND g_capture = nullptr;
// While another program has the keyboard: the window that was active and its focus, as
// the platform keeps a thread's focus while the thread is in the background.
HWND g_left_active = nullptr;
HWND g_left_focus = nullptr;
HWND g_restoring = nullptr;

bool inside(HWND hwnd, HWND root) { return hwnd && (hwnd == root || is_descendant(root, hwnd)); }

void raise_top_level(HWND top) {
  Window* d = find(desktop());
  auto& c = d->children;
  std::erase(c, top);
  c.insert(c.begin(), top);
}

void change_focus(HWND hwnd) {
  HWND old = g_focus;
  if (old == hwnd) return;
  g_focus = hwnd;
  if (old && find(old)) send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && g_focus == hwnd && find(hwnd)) send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

bool can_activate(Window* w) { return w && w->visible() && w->enabled && !w->is_child(); }

}  // namespace

HWND active_window() { return g_active; }

void activate(HWND top, int how) {
  Window* w = find(top);
  if (!w || w->is_child()) return;
  raise_top_level(top);
  if (g_active == top) return;
  g_left_active = g_left_focus = nullptr;
  HWND old = g_active;
  g_active = top;
  // The window losing activation still has the focus while it hears of it.
  if (old && find(old)) {
    send(old, WM_NCACTIVATE, FALSE, 0);
    send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
  }
  if (g_focus && !inside(g_focus, top)) change_focus(nullptr);
  if (!(w = find(top)) || g_active != top) return;
  display().set_focus(top);
  send(w, WM_NCACTIVATE, TRUE, 0);
  bool minimized = w->show_state == SW_SHOWMINIMIZED;
  if ((w = find(top))) send(w, WM_ACTIVATE, MAKEWPARAM(how, minimized), reinterpret_cast<LPARAM>(old));
}

void activate_another(HWND leaving) {
  Window* w = find(leaving);
  if (g_active == leaving) g_active = nullptr;
  if (w && w->owner && can_activate(find(w->owner))) {
    activate(w->owner, WA_ACTIVE);
    return;
  }
  // Windows that never take the activation from a click are not given it when another goes.
  for (HWND h : top_levels()) {
    Window* t = find(h);
    if (h != leaving && can_activate(t) && !(t->ex_style & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE))) {
      activate(h, WA_ACTIVE);
      return;
    }
  }
  change_focus(nullptr);
}

void deactivate_for_other_program() {
  HWND old = g_active;
  if (!old || !find(old)) return;
  HWND focus = g_focus;
  g_active = nullptr;
  send(old, WM_NCACTIVATE, FALSE, 0);
  send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);  // no window of ours is next
  change_focus(nullptr);
  g_left_active = old;
  g_left_focus = focus;
}

void activate_from_display(HWND top) {
  HWND restore = (top == g_left_active && g_left_focus && inside(g_left_focus, top)) ? g_left_focus : nullptr;
  g_restoring = restore;
  activate(top, WA_ACTIVE);
  g_restoring = nullptr;
}

HWND focus_to_restore(HWND top) {
  Window* w = find(g_restoring);
  return (w && inside(g_restoring, top) && really_visible(w) && w->enabled) ? g_restoring : nullptr;
}

void release_focus_and_capture(HWND hwnd) {
  if (inside(g_capture, hwnd)) ReleaseCapture();
  Window* w = find(hwnd);
  if (!w) return;
  if (inside(g_focus, hwnd)) {
    // A child hands the focus to its parent; a top-level window to the next window.
    if (w->is_child() && find(w->parent))
      SetFocus(w->parent);
    else
      change_focus(nullptr);
  }
  if (!w->is_child() && g_active == hwnd) activate_another(hwnd);
}

void disabling_window(HWND hwnd) {
  if (inside(g_capture, hwnd)) ReleaseCapture();
  if (inside(g_focus, hwnd)) change_focus(nullptr);
}

void forget_window(HWND hwnd) {
  if (g_left_active == hwnd || g_left_focus == hwnd) g_left_active = g_left_focus = nullptr;
  if (g_focus == hwnd) g_focus = nullptr;
  if (g_active == hwnd) g_active = nullptr;
  if (g_capture == hwnd) g_capture = nullptr;
}

void reset_focus() { g_focus = g_active = g_capture = g_left_active = g_left_focus = g_restoring = nullptr; }

}  // namespace platform::user

using namespace platform::user;

HWND WINAPI SetFocus(HWND hwnd) {
  HWND old = g_focus;
  if (!hwnd) {
    change_focus(nullptr);
    return old;
  }
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  Window* top = top_level_of(w);
  if (top && top->hwnd != g_active) activate(top->hwnd, WA_ACTIVE);
  if (!find(hwnd)) return old;
  change_focus(hwnd);
  return old;
}

HWND WINAPI GetFocus(void) { return g_focus; }

HWND WINAPI GetActiveWindow(void) { return g_active; }

HWND WINAPI SetActiveWindow(HWND hwnd) {
  HWND old = g_active;
  activate(hwnd, WA_ACTIVE);
  return old;
}

HWND WINAPI GetForegroundWindow(void) { return g_active; }

BOOL WINAPI SetForegroundWindow(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  Window* top = top_level_of(w);
  activate(top->hwnd, WA_ACTIVE);
  return TRUE;
}

HWND WINAPI SetCapture(HWND hwnd) {
  HWND old = g_capture;
  if (!find(hwnd)) return old;
  g_capture = hwnd;
  if (old && old != hwnd && find(old)) send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  if (Window* top = top_level_of(find(hwnd))) platform::display().set_capture(top->hwnd, true);
  return old;
}

BOOL WINAPI ReleaseCapture(void) {
  HWND old = g_capture;
  g_capture = nullptr;
  if (old) {
    if (Window* top = top_level_of(find(old))) platform::display().set_capture(top->hwnd, false);
    if (find(old)) send(old, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND WINAPI GetCapture(void) { return g_capture; }
