// Tracking the menu bar: the modal loop that runs while a bar item is highlighted, with
// its drop-down, the mouse and the keys that move through it, and the command it ends with.
//
// The loop runs on the window system's thread like a dialog's: it takes every message,
// keeps the mouse and key messages for itself (the drop-down window holds the capture)
// and dispatches the rest. A drop-down is dropped at once when the loop starts, by the
// mouse, by Alt + letter and by F10 alike. Dropped from the keyboard it highlights its
// first entry, so Enter chooses at once; dropped by the mouse it highlights nothing.
//
// Sections: state | drop-downs | choosing | mouse | keys | the loop
#include "user/geometry.h"
#include "user/menu.h"
#include "user/menu_bar.h"
#include "user/modal.h"
#include "user/window.h"

namespace platform::user {
namespace {

// ---------------------------------------------------------------- state
struct Tracker {
  HWND owner = nullptr;
  HMENU bar = nullptr;
  HWND dropdown = nullptr;
  HWND active = nullptr;        // the loop ends when another window becomes active
  int item = -1;                // the highlighted bar item
  bool open = false;            // drop-downs show as the highlight moves along the bar
  bool opening_press = false;   // the button that opened the menu is still down
  bool keyboard = false;        // the keys drive the menu now
  bool done = false;
  bool chosen = false;
  UINT command = 0;
};

Tracker* g_tracker = nullptr;

const Menu* bar_of(const Tracker& t) { return find_menu(t.bar); }

int bar_count(const Tracker& t) {
  const Menu* m = bar_of(t);
  return m ? static_cast<int>(m->items.size()) : 0;
}

const MenuItem* bar_item(const Tracker& t, int index) {
  const Menu* m = bar_of(t);
  if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return nullptr;
  return &m->items[static_cast<size_t>(index)];
}

// Anything the loop depends on may go away while it dispatches messages or sends
// notifications: then it ends.
bool alive(const Tracker& t) {
  Window* w = find(t.owner);
  return w && w->menu == t.bar && bar_of(t) && find(t.dropdown) && GetCapture() == t.dropdown &&
         GetActiveWindow() == t.active;
}

void redraw_bar(const Tracker& t) {
  if (Window* w = find(t.owner)) redraw_menu_bar(w);
}

void move_hot(Tracker& t, int step);

// ---------------------------------------------------------------- drop-downs
bool showing(const Tracker& t) { return IsWindowVisible(t.dropdown) && dropdown_menu(t.dropdown); }

void close_dropdown(Tracker& t) {
  if (!find(t.dropdown)) return;
  bool was_shown = IsWindowVisible(t.dropdown);
  hide_dropdown(t.dropdown);
  // Hiding a window lets its capture go; the loop keeps it.
  if (was_shown && find(t.dropdown)) SetCapture(t.dropdown);
}

void drop(Tracker& t) {
  t.open = true;
  const MenuItem* item = bar_item(t, t.item);
  if (!item || !item->popup || item->grayed()) return;
  send(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item->popup), MAKELPARAM(t.item, FALSE));
  if (!alive(t) || !(item = bar_item(t, t.item)) || !item->popup) return;
  RECT r;
  if (!GetMenuItemRect(t.owner, t.bar, static_cast<UINT>(t.item), &r)) return;
  show_dropdown(t.dropdown, item->popup, POINT{r.left, r.bottom}, r.top);
  if (t.keyboard) move_hot(t, 1);
}

// Highlights another bar item; its drop-down shows when drop-downs are open.
void move_to(Tracker& t, int index, bool open) {
  if (index == t.item && open == t.open) return;
  close_dropdown(t);
  t.item = index;
  t.open = false;
  redraw_bar(t);
  if (open && alive(t)) drop(t);
}

int wrap(const Tracker& t, int index) {
  int n = bar_count(t);
  return n ? (index % n + n) % n : -1;
}

// ---------------------------------------------------------------- choosing
void finish_with(Tracker& t, UINT command) {
  t.chosen = true;
  t.command = command;
  t.done = true;
}

void leave(Tracker& t) { t.done = true; }

// Grayed entries, separators and entries with a drop-down of their own are not chosen.
void choose_entry(Tracker& t, int entry) {
  const Menu* m = find_menu(dropdown_menu(t.dropdown));
  if (!m || entry < 0 || entry >= static_cast<int>(m->items.size())) return;
  const MenuItem& item = m->items[static_cast<size_t>(entry)];
  if (item.choosable()) finish_with(t, item.id);
}

// A bar item without a drop-down is a command of its own.
void choose_bar_item(Tracker& t) {
  const MenuItem* item = bar_item(t, t.item);
  if (item && item->choosable()) finish_with(t, item->id);
}

// ---------------------------------------------------------------- mouse
int bar_item_at(const Tracker& t, POINT screen) {
  Window* w = find(t.owner);
  if (!w) return -1;
  POINT o = window_origin_on_screen(w);
  return menu_bar_item_at(w, POINT{screen.x - o.x, screen.y - o.y});
}

bool over_dropdown(const Tracker& t, POINT screen) {
  RECT r;
  return showing(t) && GetWindowRect(t.dropdown, &r) && PtInRect(&r, screen);
}

void mouse_moved(Tracker& t, POINT p) {
  if (over_dropdown(t, p)) {
    set_dropdown_hot(t.dropdown, dropdown_entry_at(t.dropdown, p));
    return;
  }
  int b = bar_item_at(t, p);
  if (b >= 0 && b != t.item) {
    move_to(t, b, t.open);
    return;
  }
  if (showing(t)) set_dropdown_hot(t.dropdown, -1);
}

// A press on the open bar item or outside the menu closes everything.
void mouse_pressed(Tracker& t, POINT p) {
  if (over_dropdown(t, p)) return;
  int b = bar_item_at(t, p);
  if (b < 0 || (b == t.item && t.open)) {
    leave(t);
    return;
  }
  t.opening_press = true;
  move_to(t, b, true);
}

void mouse_released(Tracker& t, POINT p) {
  bool opening = t.opening_press;
  t.opening_press = false;
  if (over_dropdown(t, p)) {
    choose_entry(t, dropdown_entry_at(t.dropdown, p));
    return;
  }
  if (bar_item_at(t, p) == t.item && opening) choose_bar_item(t);
}

void on_mouse(Tracker& t, const MSG& m) {
  switch (m.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: mouse_moved(t, m.pt); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: mouse_pressed(t, m.pt); break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: mouse_released(t, m.pt); break;
    default: break;
  }
}

bool is_mouse(UINT msg) {
  return (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCLBUTTONDBLCLK);
}

// ---------------------------------------------------------------- keys
// Up and Down move over the entries, skipping separators, round the ends.
void move_hot(Tracker& t, int step) {
  const Menu* m = find_menu(dropdown_menu(t.dropdown));
  if (!m || m->items.empty()) return;
  int n = static_cast<int>(m->items.size());
  int at = dropdown_hot(t.dropdown);
  if (at < 0) at = step > 0 ? -1 : n;
  for (int tries = 0; tries < n; ++tries) {
    at = ((at + step) % n + n) % n;
    if (!m->items[static_cast<size_t>(at)].separator()) {
      set_dropdown_hot(t.dropdown, at);
      return;
    }
  }
}

void vertical_key(Tracker& t, int step) {
  if (showing(t))
    move_hot(t, step);
  else
    move_to(t, t.item, true);
}

void enter_key(Tracker& t) {
  if (showing(t))
    choose_entry(t, dropdown_hot(t.dropdown));
  else if (const MenuItem* item = bar_item(t, t.item); item && item->popup)
    move_to(t, t.item, true);
  else
    choose_bar_item(t);
}

void escape_key(Tracker& t) {
  if (t.open) {
    close_dropdown(t);
    t.open = false;
  } else {
    leave(t);
  }
}

// A letter chooses the entry with that mnemonic; on the bar alone it opens the item.
void letter(Tracker& t, BYTE ch) {
  BYTE wanted = fold_letter(ch);
  if (showing(t)) {
    const Menu* m = find_menu(dropdown_menu(t.dropdown));
    for (size_t i = 0; m && i < m->items.size(); ++i) {
      if (mnemonic_of(m->items[i].label) != wanted) continue;
      set_dropdown_hot(t.dropdown, static_cast<int>(i));
      choose_entry(t, static_cast<int>(i));
      return;
    }
    return;
  }
  Window* w = find(t.owner);
  int b = w ? menu_bar_mnemonic(w, ch) : -1;
  if (b < 0) return;
  move_to(t, b, true);
  if (const MenuItem* item = bar_item(t, b); item && !item->popup) choose_bar_item(t);
}

void key_pressed(Tracker& t, MSG& m) {
  t.keyboard = true;
  switch (m.wParam) {
    case VK_UP: vertical_key(t, -1); break;
    case VK_DOWN: vertical_key(t, 1); break;
    case VK_LEFT: move_to(t, wrap(t, t.item - 1), t.open); break;
    case VK_RIGHT: move_to(t, wrap(t, t.item + 1), t.open); break;
    case VK_RETURN: enter_key(t); break;
    case VK_ESCAPE: escape_key(t); break;
    case VK_F10: leave(t); break;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
      if (!(m.lParam & (1 << 30))) leave(t);  // a fresh press, not the repeat of a held key
      break;
    default: TranslateMessage(&m); break;  // letters come back as characters
  }
}

bool on_key(Tracker& t, MSG& m) {
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: key_pressed(t, m); return true;
    case WM_CHAR:
    case WM_SYSCHAR: letter(t, static_cast<BYTE>(m.wParam)); return true;
    case WM_KEYUP:
    case WM_SYSKEYUP: return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- the loop
bool begin(Tracker& t) {
  send(t.owner, WM_ENTERMENULOOP, FALSE, 0);
  if (!find(t.owner)) return false;
  send(t.owner, WM_INITMENU, reinterpret_cast<WPARAM>(t.bar), 0);
  if (!find(t.owner) || !(t.dropdown = create_dropdown(t.owner))) return false;
  SetCapture(t.dropdown);
  push_modal(t.dropdown);
  return true;
}

void step(Tracker& t) {
  MSG m;
  if (!GetMessageA(&m, nullptr, 0, 0)) {
    PostQuitMessage(static_cast<int>(m.wParam));
    leave(t);
    return;
  }
  if (is_mouse(m.message))
    on_mouse(t, m);
  else if (!on_key(t, m))
    DispatchMessageA(&m);
}

void end(Tracker& t, bool started) {
  if (started) pop_modal();
  if (t.dropdown && GetCapture() == t.dropdown) ReleaseCapture();
  g_tracker = nullptr;
  if (find(t.dropdown)) DestroyWindow(t.dropdown);
  redraw_bar(t);
  if (find(t.owner)) send(t.owner, WM_EXITMENULOOP, FALSE, 0);
  if (t.chosen && find(t.owner)) send(t.owner, WM_COMMAND, MAKEWPARAM(t.command, 0), 0);
}

int item_under_cursor(Window* w) {
  POINT p;
  GetCursorPos(&p);
  POINT o = window_origin_on_screen(w);
  return menu_bar_item_at(w, POINT{p.x - o.x, p.y - o.y});
}

}  // namespace

void track_menu_bar(Window* w, int item, bool keyboard) {
  if (g_tracker || !find_menu(w->menu)) return;
  if (item < 0) item = item_under_cursor(w);
  Tracker t;
  t.owner = w->hwnd;
  t.bar = w->menu;
  t.active = GetActiveWindow();
  if (item < 0 || item >= bar_count(t)) return;
  g_tracker = &t;
  bool started = begin(t);
  if (started && alive(t)) {
    t.opening_press = !keyboard;
    t.keyboard = keyboard;
    move_to(t, item, true);
  }
  while (started && !t.done && alive(t)) step(t);
  end(t, started);
}

int tracked_bar_item(HWND owner) { return (g_tracker && g_tracker->owner == owner) ? g_tracker->item : -1; }

HWND tracked_dropdown() { return g_tracker ? g_tracker->dropdown : nullptr; }

void menu_changed(HMENU menu) {
  if (g_tracker && find(g_tracker->dropdown) && dropdown_menu(g_tracker->dropdown) == menu)
    InvalidateRect(g_tracker->dropdown, nullptr, TRUE);
}

}  // namespace platform::user
