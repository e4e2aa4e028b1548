// Windows: the handle table, creation with the platform's message sequence, destruction
// of a window with its children and owned windows, and the window's stored attributes.
//
// Sections: table and tree | creation | destruction | attributes | text
#include "user/window.h"

#include <algorithm>
#include <cstring>

#include "core/handle_table.h"
#include "display/display.h"
#include "kernel/replace_file.h"
#include "user/caret.h"
#include "user/class_table.h"
#include "user/clipboard.h"
#include "user/cursor.h"
#include "user/focus.h"
#include "user/geometry.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/timer.h"
#include "user/top_level.h"

namespace platform::user {
namespace {

using WindowTable = HandleTable<Window, HandleKind::window>;

// Keeps windows as records in a handle table, linked into a tree under a desktop record, and runs
// their creation, destruction and attribute calls. Creation makes the record, links and places it,
// then sends the messages; destruction takes owned windows first, then walks the tree from the
// window down. A message handler can destroy any window, so a Window pointer is good only until
// the next send or call that may send; the code keeps the HWND and looks the record up again.
WindowTable& table() {
  static WindowTable t;
  return t;
}

HWND g_desktop = nullptr;

HWND make_desktop() {
  auto w = std::make_unique<Window>();
  SIZE size = display().desktop_size();
  w->style = WS_VISIBLE | WS_CLIPCHILDREN;
  w->rect = RECT{0, 0, size.cx, size.cy};
  w->client = w->rect;
  Window* raw = w.get();
  raw->hwnd = to_handle<HWND>(table().add(std::move(w)));
  return raw->hwnd;
}

}  // namespace

// ---------------------------------------------------------------- table and tree

Window* find(HWND hwnd) { return table().get(handle_value(hwnd)); }

HWND desktop() {
  // Made on first use, and made anew when the table no longer holds the stored handle.
  if (!g_desktop || !table().get(handle_value(g_desktop))) g_desktop = make_desktop();
  return g_desktop;
}

// Climbs while the window is a child, since a top-level window also has a parent, the desktop,
// which must not be the answer. Gives null when w is null or a parent on the way is gone.
Window* top_level_of(Window* w) {
  while (w && w->is_child()) w = find(w->parent);
  return w;
}

// Each window on the way up to the top-level one must be visible; the desktop is not asked. A null
// w counts as visible, so IsWindowVisible tests for it first.
bool really_visible(Window* w) {
  for (; w; w = w->is_child() ? find(w->parent) : nullptr)
    if (!w->visible()) return false;
  return true;
}

// Returns a copy, so callers can destroy windows while they walk it.
std::vector<HWND> top_levels() { return find(desktop())->children; }

// The climb ends at a top-level window, so its link to the desktop does not count, and a window is
// not its own descendant.
bool is_descendant(HWND ancestor, HWND hwnd) {
  for (Window* w = find(hwnd); w && w->is_child(); w = find(w->parent))
    if (w->parent == ancestor) return true;
  return false;
}

// ---------------------------------------------------------------- creation
namespace {

// Overlapped windows always have a caption; every top-level window clips its siblings.
DWORD effective_style(DWORD style) {
  // A style of 0 gains both WS_CAPTION and WS_CLIPSIBLINGS, WS_POPUP gains only the second, and
  // WS_CHILD gains neither.
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION;
  if (!(style & WS_CHILD)) style |= WS_CLIPSIBLINGS;
  return style;
}

// The default mark is looked for in x and cx alone, and each decides for its pair: a top-level
// window with x at CW_USEDEFAULT and y at 50 lands at 100, 100.
void default_geometry(bool child, int& x, int& y, int& cx, int& cy) {
  if (child) {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (cx == CW_USEDEFAULT) cx = cy = 0;
    return;
  }
  if (x == CW_USEDEFAULT) x = y = 100;
  if (cx == CW_USEDEFAULT) {
    cx = 640;
    cy = 480;
  }
}

void link(Window* w) {
  // Used without a test: CreateWindowExA has checked a child's parent, and a top-level window gets
  // the desktop.
  Window* parent = find(w->parent);
  // Children go to the bottom so that sibling order is creation order (the dialog tab
  // order); top-level windows go to the top.
  if (w->is_child())
    parent->children.push_back(w->hwnd);
  else
    parent->children.insert(parent->children.begin(), w->hwnd);
}

void unlink(Window* w) {
  Window* parent = find(w->parent);
  if (!parent) return;
  auto& c = parent->children;
  c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
}

Window* create_record(WindowClass* cls, DWORD ex_style, DWORD style, HWND parent, HWND owner, UINT_PTR id,
                      HMENU menu, HINSTANCE instance) {
  auto rec = std::make_unique<Window>();
  rec->cls = cls;
  rec->proc = cls->proc;
  rec->instance = instance;
  // The window stays hidden while its creation messages run; CreateWindowExA still has the full
  // style and calls ShowWindow at the end.
  rec->style = style & ~WS_VISIBLE;
  rec->ex_style = ex_style;
  rec->parent = parent;
  rec->owner = owner;
  rec->id = id;
  rec->menu = menu;
  rec->enabled = !(style & WS_DISABLED);
  // Zeroed, so a slot reads as 0 until it is set; this size is also the bound extra_slot checks
  // against.
  rec->extra.assign(static_cast<size_t>(cls->window_extra), 0);
  Window* w = rec.get();
  w->hwnd = to_handle<HWND>(table().add(std::move(rec)));
  if (!w->hwnd) return nullptr;
  // Balanced by the decrement in destroy_tree.
  ++cls->windows;
  return w;
}

void place_new(Window* w, int x, int y, int cx, int cy) {
  x = held_position(x);
  y = held_position(y);
  cx = held_size(cx);
  cy = held_size(cy);
  w->rect = RECT{x, y, x + cx, y + cy};
  w->normal_rect = w->rect;
  recalc_client(w);  // no WM_SIZE yet: the window has not seen WM_CREATE
  if (!w->is_child()) {
    w->surface = std::make_unique<Surface>();
    // Sized before the display is handed it. Children get neither a surface nor a display window
    // of their own.
    w->surface->resize(cx, cy);
    display().create_window(describe_top_level(w), *w->surface);
    if (w->cls->icon) display().set_icon(w->hwnd, icon_image(w->cls->icon));
  }
}

HWND top_owner(HWND hwnd) {
  // An owner given as a child control is replaced by the top-level window it sits in.
  Window* w = top_level_of(find(hwnd));
  return w ? w->hwnd : nullptr;
}

}  // namespace

TopLevel describe_top_level(Window* w) {
  TopLevel t;
  t.hwnd = w->hwnd;
  t.owner = w->owner;
  t.rect = window_rect_on_screen(w);
  NonClient nc = nonclient_metrics(w);
  // Measured from the window's own corner: with a frame of 4 and a caption of 20, a 200 by 100
  // window has its client area from 4, 24 to 196, 96.
  t.client = RECT{nc.frame, nc.frame + nc.caption, (w->rect.right - w->rect.left) - nc.frame,
                  (w->rect.bottom - w->rect.top) - nc.frame};
  t.style = w->style;
  t.ex_style = w->ex_style;
  // Menus and drop-down lists: bordered tool windows without a caption.
  t.popup_menu = (w->style & WS_POPUP) && (w->style & WS_CAPTION) != WS_CAPTION && (w->ex_style & WS_EX_TOOLWINDOW);
  t.title = w->text;
  t.class_name = w->cls ? w->cls->name : std::string();
  return t;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  WindowClass* cls = find_class(className, instance);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  bool child = (style & WS_CHILD) != 0;
  if (child && !find(parent)) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  style = effective_style(style);
  default_geometry(child, x, y, width, height);
  HWND owner = child ? nullptr : top_owner(parent);
  // The menu argument has two meanings: the control id for a child, the menu bar for a top-level
  // window.
  UINT_PTR id = child ? reinterpret_cast<UINT_PTR>(menu) : 0;
  HMENU bar = child ? nullptr : menu;
  Window* w = create_record(cls, exStyle, style, child ? parent : desktop(), owner, id, bar, instance);
  if (!w) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  HWND hwnd = w->hwnd;
  link(w);
  place_new(w, x, y, width, height);

  // The structure wants height before width and y before x. The style passed is the adjusted one,
  // with WS_VISIBLE still in it.
  CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                   className, exStyle};
  // The handler refuses the window with 0 from WM_NCCREATE or -1 from WM_CREATE. It may also have
  // destroyed it itself, so the handle is looked up after each message, and DestroyWindow is
  // called only if a record is left.
  if (!send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || !find(hwnd) ||
      send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !find(hwnd)) {
    if (find(hwnd)) DestroyWindow(hwnd);
    return nullptr;
  }
  w = find(hwnd);
  w->created = true;
  send(w, WM_SIZE, SIZE_RESTORED,
       MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
  if (!(w = find(hwnd))) return nullptr;
  // The client rectangle is relative to the window, so the two are added: a window at 100 with a
  // client offset of 4 reports 104.
  send(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
  if ((style & WS_VISIBLE) && find(hwnd)) ShowWindow(hwnd, child ? SW_SHOWNA : SW_SHOW);
  // Showing the window runs handlers too, so the handle is checked a last time before it is
  // returned.
  return find(hwnd) ? hwnd : nullptr;
}

// ---------------------------------------------------------------- destruction
namespace platform::user {
namespace {

void destroy_owned(HWND owner) {
  for (HWND h : top_levels()) {
    // Destroying one window can take others in the copied list with it, so each is looked up
    // again.
    Window* o = find(h);
    if (o && o->owner == owner) DestroyWindow(h);
  }
}

void destroy_tree(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return;
  send(w, WM_DESTROY, 0, 0);
  // The parent hears WM_DESTROY before its children and WM_NCDESTROY after them. The list is
  // copied because each child removes itself from the original in unlink.
  for (HWND child : std::vector<HWND>(find(hwnd)->children)) destroy_tree(child);
  w = find(hwnd);
  send(w, WM_NCDESTROY, 0, 0);
  w = find(hwnd);
  forget_window(hwnd);
  forget_timers_of(hwnd);
  forget_clipboard_window(hwnd);
  forget_caret_of(hwnd);
  // A child is created without a menu bar, its menu argument being an id, so only a top-level
  // window has a menu to destroy here.
  if (w->menu && !w->is_child()) DestroyMenu(w->menu);
  if (!w->is_child()) {
    // What the window saved as it went is on the disk before the window leaves the
    // screen, so a program that ends with it ends as its window goes.
    kernel::flush_later_files();
    display().destroy_window(hwnd);
  }
  unlink(w);
  if (w->cls) --w->cls->windows;
  // Last, because unlink and the class count still read the record.
  table().remove(handle_value(hwnd));
}

void mark_destroying(Window* w) {
  w->destroying = true;
  for (HWND c : w->children)
    if (Window* cw = find(c)) mark_destroying(cw);
}

}  // namespace
}  // namespace platform::user

BOOL WINAPI DestroyWindow(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w || hwnd == desktop()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The tree is already being taken down, so a handler that calls DestroyWindow again does not
  // start a second pass.
  if (w->destroying) return TRUE;
  // Owned windows go while their owner still exists. Their handlers may destroy the owner as well,
  // which is why a missing record below counts as success.
  if (!w->is_child()) destroy_owned(hwnd);
  if (!(w = find(hwnd))) return TRUE;
  w->closing = true;
  if (w->visible()) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(w = find(hwnd))) return TRUE;
  }
  release_focus_and_capture(hwnd);
  destroy_tree_begin(hwnd);
  return TRUE;
}

namespace platform::user {

void destroy_tree_begin(HWND hwnd) {
  Window* w = find(hwnd);
  // The whole tree is marked before the first WM_DESTROY, so a handler cannot destroy a marked
  // child, or the window itself, halfway through the walk.
  mark_destroying(w);
  destroy_tree(hwnd);
}

}  // namespace platform::user

// ---------------------------------------------------------------- attributes

BOOL WINAPI IsWindow(HWND hwnd) { return find(hwnd) != nullptr; }

BOOL WINAPI IsWindowVisible(HWND hwnd) {
  Window* w = find(hwnd);
  return w && really_visible(w);
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
  Window* w = find(hwnd);
  return w && w->enabled;
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd) { return find(hwnd) && is_descendant(parent, hwnd); }

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  // The result tells whether the window was disabled before, not whether the call worked.
  BOOL was_disabled = !w->enabled;
  bool now = enable != FALSE;
  if (w->enabled == now) return was_disabled;
  // The flag and the WS_DISABLED bit change together, since IsWindowEnabled reads the first and
  // GWL_STYLE reports the second.
  w->enabled = now;
  if (now)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  if (!now) disabling_window(hwnd);
  if ((w = find(hwnd))) send(w, WM_ENABLE, now, 0);
  if ((w = find(hwnd))) invalidate_all(w);
  return was_disabled;
}

HWND WINAPI GetParent(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return nullptr;
  if (w->is_child()) return w->parent;
  // An overlapped window gives null even when it has an owner; GetWindow with GW_OWNER still finds
  // that one.
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND WINAPI GetWindow(HWND hwnd, UINT relation) {
  Window* w = find(hwnd);
  if (!w) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (relation == GW_OWNER) return w->is_child() ? nullptr : w->owner;
  Window* parent = find(w->parent);
  if (!parent) return nullptr;
  // Siblings are the parent's list in order, and for top-level windows that is the desktop's,
  // topmost first. It holds hwnd itself, so first and last have something to return.
  const auto& s = parent->children;
  auto it = std::find(s.begin(), s.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return s.front();
    case GW_HWNDLAST: return s.back();
    case GW_HWNDNEXT: return (it != s.end() && it + 1 != s.end()) ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return (it != s.begin() && it != s.end()) ? *(it - 1) : nullptr;
    default: return nullptr;
  }
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  Window* w = find(dialog);
  if (!w) return nullptr;
  for (HWND c : w->children) {
    Window* cw = find(c);
    // Compared as int, so an id of -1 stored at pointer width still matches. Only direct children
    // are searched, and the first match wins.
    if (cw && static_cast<int>(cw->id) == id) return c;
  }
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
  Window* w = find(hwnd);
  return (w && w->is_child()) ? static_cast<int>(w->id) : 0;
}

HWND WINAPI GetDesktopWindow(void) { return desktop(); }

namespace {

bool extra_slot(Window* w, int index, size_t width) {
  // The sign is tested before the cast, which would turn a negative index into a huge one. With 16
  // extra bytes and a width of 8, index 8 fits and 9 does not.
  return index >= 0 && static_cast<size_t>(index) + width <= w->extra.size();
}

}  // namespace

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->is_child() ? w->parent : w->owner);
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->ex_style));
    case GWLP_USERDATA: return w->user_data;
    default: break;
  }
  if (!extra_slot(w, index, sizeof(LONG_PTR))) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG_PTR v = 0;
  // Copied bytewise, as an index need not be aligned for a LONG_PTR.
  std::memcpy(&v, w->extra.data() + index, sizeof v);
  return v;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR old = GetWindowLongPtrA(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_ID: w->id = static_cast<UINT_PTR>(value); return old;
    case GWL_STYLE: w->style = static_cast<DWORD>(value); return old;
    case GWL_EXSTYLE: w->ex_style = static_cast<DWORD>(value); return old;
    case GWLP_USERDATA: w->user_data = value; return old;
    case GWLP_HWNDPARENT: return old;
    default: break;
  }
  if (!extra_slot(w, index, sizeof(LONG_PTR))) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  std::memcpy(w->extra.data() + index, &value, sizeof value);
  return old;
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrA(hwnd, index)); }

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
  Window* w = find(hwnd);
  if (!w || !buffer || size <= 0 || !w->cls) return 0;
  // One byte is kept for the end mark: "Static" in a buffer of 4 gives "Sta" and returns 3.
  int n = std::min<int>(size - 1, static_cast<int>(w->cls->name.size()));
  std::memcpy(buffer, w->cls->name.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

// ---------------------------------------------------------------- text

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
  // Sent as a message so that the window's own procedure can act on it, as an icon static does by
  // loading the new icon.
  return find(hwnd) ? static_cast<BOOL>(send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")))
                    : FALSE;
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // The caller gets an empty text even when the window does not exist.
  buffer[0] = 0;
  if (!find(hwnd)) return 0;
  return static_cast<int>(send(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
  return find(hwnd) ? static_cast<int>(send(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

namespace platform::user {

void reset_windows() {
  // Destroying an owner also removes the windows it owns, so later handles in the copy may be
  // gone. The desktop is not in its own list and stays.
  for (HWND h : top_levels())
    if (find(h)) DestroyWindow(h);
}

}  // namespace platform::user
