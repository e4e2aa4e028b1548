// Window geometry: the frame's metrics and the client area, moving, sizing, showing and
// hiding with the platform's notifications, placements, and coordinate conversion.
//
// Sections: metrics | client area | positions | show | placement | coordinates
#include "user/geometry.h"

#include <algorithm>

#include "user/focus.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/top_level.h"
#include "user/window.h"

namespace platform::user {
namespace {

// These sizes serve both the layout of frames and GetSystemMetrics, so that programs computing a
// window's size from the metrics agree with the real client area.
constexpr int kCaption = 19;
constexpr int kMenuBar = 19;
constexpr int kScrollBar = 16;

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// ---------------------------------------------------------------- metrics

NonClient nonclient_metrics(const Window* w) {
  NonClient nc;
  DWORD s = w->style;
  // The first match decides, so a thick frame wins over the thinner ones. A window with WS_CAPTION
  // but no thick frame gets 3, since that style contains WS_DLGFRAME.
  if (s & WS_THICKFRAME)
    nc.frame = 4;
  else if ((s & WS_DLGFRAME) || (w->ex_style & WS_EX_DLGMODALFRAME))
    nc.frame = 3;
  else if (s & WS_BORDER)
    nc.frame = 1;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be compared; a plain test
  // would give every bordered window a caption.
  if ((s & WS_CAPTION) == WS_CAPTION) nc.caption = kCaption;
  // The bar grows with the rows its items need at this width, so narrowing a window can lower its
  // client area: two rows take 38 pixels. Needs nc.frame set above.
  if (!w->is_child() && w->menu) nc.menu = kMenuBar * menu_bar_rows(w, width(w->rect) - 2 * nc.frame);
  // The style bit alone takes no room; the bar must also be shown at the moment.
  nc.vscroll = (s & WS_VSCROLL) && w->vscroll.shown();
  nc.hscroll = (s & WS_HSCROLL) && w->hscroll.shown();
  return nc;
}

// Relative to the window's own corner, like the other rectangles here. It ends one pixel short of
// the caption's height: with frame 4 and caption 19 it covers 4 to 22, and the menu or client area
// starts at 23.
RECT caption_rect(const Window* w) {
  NonClient nc = nonclient_metrics(w);
  if (!nc.caption) return RECT{0, 0, 0, 0};
  return RECT{nc.frame, nc.frame, width(w->rect) - nc.frame, nc.frame + nc.caption - 1};
}

RECT menu_bar_rect(const Window* w) {
  NonClient nc = nonclient_metrics(w);
  if (!nc.menu) return RECT{0, 0, 0, 0};
  int top = nc.frame + nc.caption;
  return RECT{nc.frame, top, width(w->rect) - nc.frame, top + nc.menu};
}

// Placed against the stored client area, from which compute_client has already taken the bar's
// width; w->client must be up to date when this is called.
RECT vscroll_rect(const Window* w) {
  if (!nonclient_metrics(w).vscroll) return RECT{0, 0, 0, 0};
  return RECT{w->client.right, w->client.top, w->client.right + kScrollBar, w->client.bottom};
}

// Spans the client's width only, so with both bars shown the corner square belongs to neither.
RECT hscroll_rect(const Window* w) {
  if (!nonclient_metrics(w).hscroll) return RECT{0, 0, 0, 0};
  return RECT{w->client.left, w->client.bottom, w->client.right, w->client.bottom + kScrollBar};
}

// ---------------------------------------------------------------- client area

namespace {

// The result is relative to the window's corner, not the screen. A 200 by 100 window with a thick
// frame, caption and vertical bar gets left 4, top 23, right 180, bottom 96.
RECT compute_client(const Window* w) {
  NonClient nc = nonclient_metrics(w);
  int W = width(w->rect), H = height(w->rect);
  RECT c{nc.frame, nc.frame + nc.caption + nc.menu, W - nc.frame, H - nc.frame};
  if (nc.vscroll) c.right -= kScrollBar;
  if (nc.hscroll) c.bottom -= kScrollBar;
  // A window smaller than its frame and bars gets an empty client area, never one of negative
  // size.
  c.right = std::max(c.right, c.left);
  c.bottom = std::max(c.bottom, c.top);
  return c;
}

WPARAM size_kind(const Window* w) {
  if (w->show_state == SW_SHOWMAXIMIZED) return SIZE_MAXIMIZED;
  if (w->show_state == SW_SHOWMINIMIZED) return SIZE_MINIMIZED;
  return SIZE_RESTORED;
}

// The program's handler may destroy the window, so callers find it again by handle before using
// the pointer after this.
void notify_size(Window* w) {
  send(w, WM_SIZE, size_kind(w), MAKELPARAM(width(w->client), height(w->client)));
}

// Reports the client area's corner, not the window's: in the parent's client coordinates for a
// child, on the screen for a top-level window.
void notify_move(Window* w) {
  send(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
}

}  // namespace

// For changes to the frame that leave the window's rectangle alone, such as a scroll bar
// appearing. It repaints and notifies only when the client area really differs.
void recalc_client(Window* w) {
  RECT old = w->client;
  w->client = compute_client(w);
  // The new client area is stored even before creation is complete; only the repainting and the
  // messages wait for w->created.
  if (same(old, w->client) || !w->created) return;
  HWND hwnd = w->hwnd;
  invalidate_all(w);
  if (width(old) != width(w->client) || height(old) != height(w->client)) notify_size(w);
  if ((w = find(hwnd)) && (old.left != w->client.left || old.top != w->client.top)) notify_move(w);
}

// ---------------------------------------------------------------- positions

namespace {

// The first child in the list is the front one. The handle is removed before it is inserted, so it
// stays in the list once.
void raise(Window* w) {
  Window* parent = find(w->parent);
  if (!parent) return;
  auto& c = parent->children;
  c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
  c.insert(c.begin(), w->hwnd);
}

void expose_in_parent(Window* w, const RECT& r) {
  if (!w->is_child()) return;
  if (Window* p = find(w->parent)) {
    RECT in_client = r;
    OffsetRect(&in_client, -p->client.left, -p->client.top);
    invalidate_client(p, &in_client, true);
  }
}

Showing showing_of(const Window* w) { return Showing{w->show_state, w->normal_rect, w->activate_on_show}; }

// Set while a window takes a position the display reported: the display has that in hand.
bool g_state_from_display = false;

void update_top_level(Window* w, bool resized) {
  // The surface follows the new size even when the display reported it; only the request to the
  // display is left out below, as it would echo the display's own move back.
  if (resized) w->surface->resize(width(w->rect), height(w->rect));
  if (g_state_from_display) return;
  TopLevel t = describe_top_level(w);
  display().move_window(w->hwnd, t.rect, t.client);
}

}  // namespace

// Changes the window's rectangle, order and visibility in one step for all callers. The state is
// stored first, then the display is told, and the program hears of it last, so its handlers see
// the finished position. Activation is left to the callers.
void set_position(Window* w, int x, int y, int cx, int cy, UINT flags) {
  x = held_position(x);
  y = held_position(y);
  cx = held_size(cx);
  cy = held_size(cy);
  HWND hwnd = w->hwnd;
  RECT old = w->rect;
  // Read before the style changes below, as is the old rectangle; the comparisons further down
  // rest on both.
  bool was_visible = w->visible();
  RECT r = old;
  // The offset moves all four edges, so the size is kept, and SWP_NOSIZE can then skip the next
  // step.
  if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + cx;
    r.bottom = r.top + cy;
  }
  if (!(flags & SWP_NOZORDER)) raise(w);
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  bool moved = old.left != r.left || old.top != r.top;
  bool resized = width(old) != width(r) || height(old) != height(r);
  bool shown_changed = was_visible != w->visible();
  w->rect = r;
  // Only an ordinary position becomes the one to restore to. Maximised and minimised windows, and
  // those maximised in one direction, keep the rectangle stored earlier.
  if (w->show_state == SW_SHOWNORMAL && !w->is_child() && !w->partly_maximised) w->normal_rect = r;
  RECT old_client = w->client;
  // Computed directly rather than through recalc_client, which would send messages before the
  // display has been told.
  w->client = compute_client(w);
  if (!w->is_child() && (moved || resized)) update_top_level(w, resized);
  // A window being destroyed stays on the screen until its display window goes.
  if (!w->is_child() && shown_changed && !(w->closing && !w->visible()))
    display().show_window(hwnd, w->visible(), showing_of(w));
  // SWP_FRAMECHANGED asks for a repaint even when nothing moved, and SWP_NOREDRAW suppresses every
  // repaint here.
  if (!(flags & SWP_NOREDRAW) && (moved || resized || shown_changed || (flags & SWP_FRAMECHANGED))) {
    expose_in_parent(w, old);
    if (w->visible()) invalidate_all(w);
  }
  // Done after WS_VISIBLE is cleared. It sends focus and activation messages whose handlers may
  // destroy the window, hence the new lookup on the next line.
  if (shown_changed && !w->visible()) release_focus_and_capture(hwnd);
  if (!(w = find(hwnd)) || !w->created) return;
  // The size is also told when only the client area changed, for example when a new width makes
  // the menu bar wrap.
  if (resized || width(old_client) != width(w->client) || height(old_client) != height(w->client)) notify_size(w);
  // A client area shifted inside an unmoved window counts as a move too, since WM_MOVE reports the
  // client's corner.
  if ((w = find(hwnd)) && (moved || old_client.left != w->client.left || old_client.top != w->client.top))
    notify_move(w);
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL WINAPI SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  Window* w = find(hwnd);
  if (!w || hwnd == desktop()) return FALSE;
  // Set before set_position, which passes it to the display along with the rest of the showing.
  if (flags & SWP_SHOWWINDOW) w->activate_on_show = !(flags & SWP_NOACTIVATE);
  // The program's own move or resize is a rectangle to restore to again.
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) w->partly_maximised = false;
  set_position(w, x, y, cx, cy, flags);
  // Activation comes after the window is in place and visible. Children are not activated
  // themselves, and the handle is looked up again because the messages may have destroyed the
  // window.
  if ((flags & SWP_SHOWWINDOW) && !(flags & SWP_NOACTIVATE) && (w = find(hwnd)) && !w->is_child())
    activate(hwnd, WA_ACTIVE);
  return TRUE;
}

// Leaves the order and the activation as they are; both position and size are taken, so the result
// counts as the program's own rectangle.
BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// ---------------------------------------------------------------- show

namespace platform::user {
namespace {

// The state alone; a window leaving the normal state keeps its rectangle as the one to
// restore to. A minimised window that was maximised is maximised again when restored.
bool change_show_state(Window* w, int state) {
  // False tells callers that nothing changed, so they neither tell the display nor send a size
  // message for it.
  if (w->show_state == state) return false;
  if (w->show_state == SW_SHOWNORMAL && !w->partly_maximised) w->normal_rect = w->rect;
  w->partly_maximised = false;
  // Must read the old state before the next line replaces it. Maximised then minimised gives true,
  // and SW_RESTORE maximises again; normal then minimised gives false.
  if (state == SW_SHOWMINIMIZED) w->restore_to_maximized = w->show_state == SW_SHOWMAXIMIZED;
  w->show_state = state;
  // The style bits mirror show_state, so both are cleared before the one that applies is set.
  w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
  if (state == SW_SHOWMAXIMIZED) w->style |= WS_MAXIMIZE;
  if (state == SW_SHOWMINIMIZED) w->style |= WS_MINIMIZE;
  return true;
}

// A window on the screen is maximised, restored or minimised through the display, so
// that a window manager knows its state; a hidden one learns it when it is shown.
void tell_display_state(Window* w) {
  if (!w->is_child() && w->visible()) display().show_window(w->hwnd, true, showing_of(w));
}

void set_show_state(Window* w, int state) {
  if (change_show_state(w, state)) tell_display_state(w);
}

}  // namespace

// A manager that maximises in two steps (height, then width) passes through a window
// maximised in one direction; that rectangle is never the one to restore to.
void take_position(Window* w, const RECT& r, bool partly_maximised, const RECT& normal) {
  // While this is set, update_top_level does not send the position back to the display that
  // reported it.
  g_state_from_display = true;
  // Must precede set_position, which reads it to decide whether the new rectangle may become the
  // normal one.
  w->partly_maximised = partly_maximised && w->show_state == SW_SHOWNORMAL;
  // An empty rectangle means that none was reported, and the stored one is kept.
  if (w->partly_maximised && !IsRectEmpty(&normal)) w->normal_rect = normal;
  set_position(w, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  g_state_from_display = false;
}

// Takes a state the display reports. A move that comes with minimising is applied under the old
// state, then the state changes, and then the position for the new state is taken.
void take_show_state(Window* w, int state, const RECT& rect, bool partly_maximised, const RECT& normal) {
  HWND hwnd = w->hwnd;
  RECT r = rect;
  // Minimising moves nothing: a move that came with it finished the state before.
  if (state == SW_SHOWMINIMIZED && !IsRectEmpty(&r)) {
    take_position(w, r, partly_maximised);
    // The move sends WM_SIZE and WM_MOVE, in which the program may destroy the window.
    if (!(w = find(hwnd))) return;
    // The rectangle is used up; being empty, it makes the last step below fall back on the
    // window's present one.
    r = RECT{0, 0, 0, 0};
  }
  // Taken after that move: a resize it told as restored must not stand for the new state.
  RECT old_client = w->client;
  bool changed = change_show_state(w, state);
  // The manager's moves that led here were no rectangle to restore to.
  if (state == SW_SHOWMAXIMIZED && !IsRectEmpty(&normal)) w->normal_rect = normal;
  // Without a rectangle of its own the state comes first: a restored window is back at its
  // normal rectangle, the window manager's move follows.
  take_position(w, !IsRectEmpty(&r) ? r : state == SW_SHOWNORMAL ? w->normal_rect : w->rect, partly_maximised,
                normal);
  // Every change of state is told, also one that leaves the size as it was (minimising).
  if (changed && (w = find(hwnd)) && w->created && width(old_client) == width(w->client) &&
      height(old_client) == height(w->client))
    notify_size(w);
}

namespace {

// Where ShowWindow puts the window for its state. A minimised one keeps its present rectangle, so
// set_position finds neither a move nor a resize.
RECT target_rect(Window* w) {
  if (w->show_state == SW_SHOWMAXIMIZED && !w->is_child()) {
    SIZE d = display().desktop_size();
    return RECT{0, 0, d.cx, d.cy};
  }
  // Only top-level windows keep a restored rectangle; a child shows where it was last put.
  return (w->show_state == SW_SHOWNORMAL && !w->is_child()) ? w->normal_rect : w->rect;
}

// Several commands lead to one state, and those not listed, such as SW_SHOW and SW_SHOWNA, keep
// the state the window has.
int state_for(int command, const Window* w) {
  switch (command) {
    case SW_SHOWMAXIMIZED: return SW_SHOWMAXIMIZED;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: return SW_SHOWMINIMIZED;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT: return SW_SHOWNORMAL;
    case SW_RESTORE:
      return (w->show_state == SW_SHOWMINIMIZED && w->restore_to_maximized) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    default: return w->show_state;
  }
}

// SW_SHOWMINIMIZED counts as activating here, but ShowWindow also tests the resulting state and
// does not activate a minimised window.
bool activates(int command) {
  return command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE &&
         command != SW_MINIMIZE && command != SW_HIDE;
}

}  // namespace
}  // namespace platform::user

// Returns whether the window was visible before, not whether the call succeeded. The state is
// settled first, then WM_SHOWWINDOW goes out if visibility changes, and then set_position shows
// the window.
BOOL WINAPI ShowWindow(HWND hwnd, int command) {
  Window* w = find(hwnd);
  if (!w || hwnd == desktop()) return FALSE;
  BOOL was_visible = w->visible();
  if (command == SW_HIDE) {
    // Hiding a hidden window sends no message and changes nothing.
    if (!was_visible) return FALSE;
    send(w, WM_SHOWWINDOW, FALSE, 0);
    if (!(w = find(hwnd))) return TRUE;
    // Read before hiding, because set_position gives the activation away through
    // release_focus_and_capture.
    bool was_active = active_window() == hwnd;
    set_position(w, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (was_active) activate_another(hwnd);
    return TRUE;
  }
  // The states belong to top-level windows only; for a child the command merely shows it where it
  // is.
  if (!w->is_child()) set_show_state(w, state_for(command, w));
  w->activate_on_show = activates(command) && !(w->ex_style & WS_EX_NOACTIVATE);
  if (!was_visible) {
    send(w, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = find(hwnd))) return FALSE;
  }
  // Worked out after WM_SHOWWINDOW, so a position the program set while handling that message is
  // the one used.
  RECT r = target_rect(w);
  // A top-level window comes to the front when shown, while a child keeps its place among its
  // siblings.
  UINT flags = SWP_SHOWWINDOW | SWP_NOACTIVATE | (w->is_child() ? SWP_NOZORDER : 0);
  set_position(w, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
  if ((w = find(hwnd)) && !w->is_child() && activates(command) && w->show_state != SW_SHOWMINIMIZED)
    activate(hwnd, WA_ACTIVE);
  return was_visible;
}

// ---------------------------------------------------------------- placement

BOOL WINAPI IsZoomed(HWND hwnd) {
  Window* w = find(hwnd);
  return w && w->show_state == SW_SHOWMAXIMIZED;
}

BOOL WINAPI IsIconic(HWND hwnd) {
  Window* w = find(hwnd);
  return w && w->show_state == SW_SHOWMINIMIZED;
}

BOOL WINAPI GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* p) {
  Window* w = find(hwnd);
  // The caller must fill in the length beforehand; any other size is refused without writing to
  // the structure.
  if (!w || !p || p->length != sizeof(WINDOWPLACEMENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  p->flags = w->restore_to_maximized ? WPF_RESTORETOMAXIMIZED : 0;
  p->showCmd = static_cast<UINT>(w->show_state);
  p->ptMinPosition = POINT{-1, -1};
  p->ptMaxPosition = POINT{-1, -1};
  // In the normal state the current rectangle is the restored one; otherwise, or when maximised in
  // one direction, the stored rectangle is given.
  p->rcNormalPosition = (w->show_state == SW_SHOWNORMAL && !w->partly_maximised) ? w->rect : w->normal_rect;
  return TRUE;
}

BOOL WINAPI SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* p) {
  Window* w = find(hwnd);
  if (!w || !p) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int command = static_cast<int>(p->showCmd);
  // The state first, then the normal rectangle, so that the display learns both at once.
  bool changed = !w->is_child() && command != SW_HIDE &&
                 change_show_state(w, state_for(command == SW_SHOW ? SW_SHOWNORMAL : command, w));
  // Comes after change_show_state, which sets the same field when minimising; here the caller's
  // flag decides.
  w->restore_to_maximized = (p->flags & WPF_RESTORETOMAXIMIZED) != 0;
  const RECT& n = p->rcNormalPosition;
  w->normal_rect = RECT{held_position(n.left), held_position(n.top), held_position(n.right), held_position(n.bottom)};
  w->partly_maximised = false;
  // Only now, with the normal rectangle stored, does showing_of carry both the state and the
  // rectangle to the display.
  if (changed) tell_display_state(w);
  // Hiding keeps the state. A normal window first moves to its new rectangle, so that it appears
  // there when next shown.
  if (command == SW_HIDE) {
    if (w->show_state == SW_SHOWNORMAL) {
      RECT r = w->normal_rect;
      set_position(w, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(hwnd, SW_HIDE);
    return TRUE;
  }
  // The state is already in place, so for a command such as SW_SHOWMAXIMIZED ShowWindow finds it
  // unchanged and does not tell the display twice.
  ShowWindow(hwnd, command == SW_SHOW ? SW_SHOWNORMAL : command);
  return TRUE;
}

// ---------------------------------------------------------------- coordinates

namespace platform::user {

// A child's rectangle counts from its parent's client corner. With the child at 10, the parent's
// window at 100 and its client offset 4, the left edge is at 114.
POINT window_origin_on_screen(Window* w) {
  POINT p{w->rect.left, w->rect.top};
  // The walk ends after the first window that is not a child, whose rectangle is already in screen
  // coordinates.
  for (Window* parent = w->is_child() ? find(w->parent) : nullptr; parent;
       parent = parent->is_child() ? find(parent->parent) : nullptr) {
    p.x += parent->rect.left + parent->client.left;
    p.y += parent->rect.top + parent->client.top;
  }
  return p;
}

POINT client_origin_on_screen(Window* w) {
  POINT p = window_origin_on_screen(w);
  return POINT{p.x + w->client.left, p.y + w->client.top};
}

RECT window_rect_on_screen(Window* w) {
  POINT p = window_origin_on_screen(w);
  return RECT{p.x, p.y, p.x + width(w->rect), p.y + height(w->rect)};
}

RECT client_rect_on_screen(Window* w) {
  POINT p = client_origin_on_screen(w);
  return RECT{p.x, p.y, p.x + width(w->client), p.y + height(w->client)};
}

}  // namespace platform::user

// The stored client area is relative to the window's corner; programs get it moved to 0,0, so only
// its size remains.
BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, width(w->client), height(w->client)};
  return TRUE;
}

// Gives screen coordinates also for a child, unlike w->rect, which counts from the parent's client
// area.
BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = window_rect_on_screen(w);
  return TRUE;
}

// Adds the client corner's screen position, and ScreenToClient subtracts the same value, so the
// two undo each other as long as the window stays put.
BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
  Window* w = find(hwnd);
  if (!w || !point) return FALSE;
  POINT o = client_origin_on_screen(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
  Window* w = find(hwnd);
  if (!w || !point) return FALSE;
  POINT o = client_origin_on_screen(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

namespace platform::user {

// The deepest visible window at a screen point; a disabled child hands the point to its
// parent, as the platform's WindowFromPoint does.
HWND window_at(POINT screen, bool skip_transparent) {
  for (HWND top : top_levels()) {
    Window* w = find(top);
    // A top-level window's rectangle is already on the screen and needs no conversion. A disabled
    // one still takes the point; only disabled children are passed over.
    if (!w || !w->visible() || !PtInRect(&w->rect, screen)) continue;
    for (;;) {
      HWND next = nullptr;
      RECT client = client_rect_on_screen(w);
      // Children are searched only inside the client area, so a point on the frame, caption or a
      // scroll bar belongs to the window itself, and parts of a child beyond the parent's client
      // area are not hit.
      if (PtInRect(&client, screen)) {
        for (HWND c : w->children) {
          Window* cw = find(c);
          if (!cw || !cw->visible() || !cw->enabled) continue;
          RECT r = window_rect_on_screen(cw);
          if (!PtInRect(&r, screen)) continue;
          // The child itself is asked only when the caller wants it. A transparent one leaves the
          // point to a sibling behind it or, failing that, to the parent.
          if (skip_transparent && send(cw, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT)
            continue;
          // Children are listed front first, so the first match is the one on top; the outer loop
          // then searches inside it.
          next = c;
          break;
        }
      }
      if (!next) return w->hwnd;
      w = find(next);
    }
  }
  // A point outside every visible top-level window belongs to the desktop, so the result is not
  // null for lack of a match.
  return desktop();
}

}  // namespace platform::user

// Passes false, so no WM_NCHITTEST is sent and transparent children are returned like others.
HWND WINAPI WindowFromPoint(POINT point) { return window_at(point, false); }

int WINAPI GetSystemMetrics(int index) {
  SIZE d = display().desktop_size();
  switch (index) {
    case SM_CXSCREEN: return d.cx;
    case SM_CYSCREEN: return d.cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return kScrollBar;
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    // The frame widths 1, 3 and 4 repeat those in nonclient_metrics and must change together with
    // them.
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CYMENU: return kMenuBar;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    // An index not listed gives 0, with no error set to tell it from a real value.
    default: return 0;
  }
}
