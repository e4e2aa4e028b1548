// Menu objects: LoadMenuA from a module's flat template, the handles, the bar of a
// top-level window (SetMenu, GetMenu, DrawMenuBar), item states (CheckMenuItem,
// GetMenuState) and the queries GetSubMenu, GetMenuItemCount, GetMenuItemID, GetMenuItemRect.
//
// Sections: table | templates | finding items | calls
#include <memory>
#include <optional>
#include <span>

#include "core/handle_table.h"
#include "kernel/text_fold.h"
#include "user/geometry.h"
#include "user/menu.h"
#include "user/paint.h"
#include "user/resources.h"
#include "user/window.h"

namespace platform::user {
namespace {

// ---------------------------------------------------------------- table
using MenuTable = HandleTable<Menu, HandleKind::menu>;

MenuTable& menus() {
  static MenuTable t;
  return t;
}

void destroy_tree(HMENU menu) {
  std::unique_ptr<Menu> m = menus().remove(handle_value(menu));
  if (!m) return;
  for (const MenuItem& item : m->items)
    if (item.popup) destroy_tree(item.popup);
}

// ---------------------------------------------------------------- templates
// Deeper nesting than this is taken for a broken template rather than followed.
constexpr int kMaxDepth = 16;
constexpr UINT kKeptFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP;

MenuItem item_from(const MENUITEMTEMPLATEA& t) {
  MenuItem item;
  item.flags = t.flags & kKeptFlags;
  item.id = (item.flags & (MF_SEPARATOR | MF_POPUP)) ? 0 : t.id;
  if (t.text && !(item.flags & MF_SEPARATOR)) {
    std::string_view text(t.text);
    size_t tab = text.find('\t');
    item.label = std::string(text.substr(0, tab));
    if (tab != std::string_view::npos) item.shortcut = std::string(text.substr(tab + 1));
  }
  return item;
}

// Reads a flat template level by level: a level's entries run up to the one marked
// MF_END, or to the end of the table, and each MF_POPUP entry takes the level that
// follows it as its drop-down.
struct Builder {
  std::span<const MENUITEMTEMPLATEA> table;
  size_t next = 0;
  bool too_deep = false;

  HMENU level(int depth) {
    if (depth > kMaxDepth) {
      too_deep = true;
      return nullptr;
    }
    auto menu = std::make_unique<Menu>();
    std::vector<HMENU> drop_downs;
    bool ok = true;
    while (ok && next < table.size()) {
      const MENUITEMTEMPLATEA& t = table[next++];
      MenuItem item = item_from(t);
      if (item.flags & MF_POPUP) {
        item.popup = level(depth + 1);
        ok = item.popup != nullptr;
        drop_downs.push_back(item.popup);
      }
      menu->items.push_back(std::move(item));
      if (t.flags & MF_END) break;
    }
    HMENU handle = ok ? to_handle<HMENU>(menus().add(std::move(menu))) : nullptr;
    if (!handle)
      for (HMENU d : drop_downs) destroy_tree(d);
    return handle;
  }
};

// ---------------------------------------------------------------- finding items
struct ItemRef {
  HMENU menu;
  size_t index;
};

std::optional<ItemRef> by_command(HMENU menu, UINT id, int depth) {
  Menu* m = find_menu(menu);
  if (!m || depth > kMaxDepth) return std::nullopt;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& item = m->items[i];
    if (item.popup) {
      if (auto found = by_command(item.popup, id, depth + 1)) return found;
    } else if (!item.separator() && item.id == id) {
      return ItemRef{menu, i};
    }
  }
  return std::nullopt;
}

// MF_BYCOMMAND searches the drop-downs too; MF_BYPOSITION counts in `menu` itself.
std::optional<ItemRef> locate(HMENU menu, UINT item, UINT flags) {
  if (!(flags & MF_BYPOSITION)) return by_command(menu, item, 0);
  Menu* m = find_menu(menu);
  if (!m || item >= m->items.size()) return std::nullopt;
  return ItemRef{menu, item};
}

MenuItem& item_of(const ItemRef& ref) { return find_menu(ref.menu)->items[ref.index]; }

Window* top_level_with_menu(HWND hwnd) {
  Window* w = find(hwnd);
  return (w && !w->is_child() && w->menu) ? w : nullptr;
}

}  // namespace

Menu* find_menu(HMENU menu) { return menus().get(handle_value(menu)); }

BYTE fold_letter(BYTE ch) { return kernel::fold_1252(ch); }

BYTE mnemonic_of(std::string_view label) {
  for (size_t i = 0; i + 1 < label.size(); ++i) {
    if (label[i] != '&') continue;
    if (label[i + 1] != '&') return fold_letter(static_cast<BYTE>(label[i + 1]));
    ++i;  // "&&" shows one ampersand
  }
  return 0;
}

}  // namespace platform::user

// ---------------------------------------------------------------- calls
using namespace platform;
using namespace platform::user;

namespace {

BOOL invalid_menu() {
  SetLastError(ERROR_INVALID_MENU_HANDLE);
  return FALSE;
}

}  // namespace

HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR name) {
  const RESOURCEENTRYA* r = find_resource(instance, RESOURCE_MENU, name);
  if (!r) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  if (r->count < 0 || (r->count > 0 && !r->data)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Builder b{{static_cast<const MENUITEMTEMPLATEA*>(r->data), static_cast<size_t>(r->count)}};
  HMENU menu = b.level(0);
  if (!menu) SetLastError(b.too_deep ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY);
  return menu;
}

BOOL WINAPI DestroyMenu(HMENU menu) {
  if (!find_menu(menu)) return invalid_menu();
  destroy_tree(menu);
  return TRUE;
}

// The bar joins the frame: the client area shrinks by it (WM_SIZE follows) and it is drawn
// with the next frame painting. The menu that was attached before is not destroyed.
BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
  Window* w = find(hwnd);
  if (!w || w->is_child()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (menu && !find_menu(menu)) return invalid_menu();
  w->menu = menu;
  recalc_client(w);
  if ((w = find(hwnd))) invalidate_nonclient(w);
  return TRUE;
}

HMENU WINAPI GetMenu(HWND hwnd) {
  Window* w = find(hwnd);
  return (w && !w->is_child()) ? w->menu : nullptr;
}

BOOL WINAPI DrawMenuBar(HWND hwnd) {
  Window* w = top_level_with_menu(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  redraw_menu_bar(w);
  return TRUE;
}

// Returns the previous state, MF_CHECKED or MF_UNCHECKED, or (DWORD)-1 without such an item.
DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check) {
  auto ref = locate(menu, item, check);
  if (!ref) return static_cast<DWORD>(-1);
  MenuItem& it = item_of(*ref);
  DWORD before = it.flags & MF_CHECKED;
  it.flags = (it.flags & ~static_cast<UINT>(MF_CHECKED)) | (check & MF_CHECKED);
  if (before != (it.flags & MF_CHECKED)) menu_changed(ref->menu);
  return before;
}

// A drop-down's item answers with its flags in the low byte and its entry count in the
// high byte; (UINT)-1 when there is no such item.
UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags) {
  auto ref = locate(menu, item, flags);
  if (!ref) return static_cast<UINT>(-1);
  const MenuItem& it = item_of(*ref);
  if (!it.popup) return it.flags;
  const Menu* sub = find_menu(it.popup);
  UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
  return ((count & 0xFF) << 8) | (it.flags & 0xFF);
}

HMENU WINAPI GetSubMenu(HMENU menu, int position) {
  Menu* m = find_menu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  return m->items[static_cast<size_t>(position)].popup;
}

int WINAPI GetMenuItemCount(HMENU menu) {
  Menu* m = find_menu(menu);
  if (!m) {
    invalid_menu();
    return -1;
  }
  return static_cast<int>(m->items.size());
}

UINT WINAPI GetMenuItemID(HMENU menu, int position) {
  Menu* m = find_menu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
  const MenuItem& it = m->items[static_cast<size_t>(position)];
  return it.popup ? static_cast<UINT>(-1) : it.id;
}

// Screen coordinates of a bar item of `hwnd`, or of an entry of the drop-down that shows.
BOOL WINAPI GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect) {
  if (!rect || !find_menu(menu)) return FALSE;
  if (Window* w = top_level_with_menu(hwnd); w && w->menu == menu) {
    std::vector<RECT> items = bar_item_rects(w);
    if (item >= items.size()) return FALSE;
    POINT o = window_origin_on_screen(w);
    *rect = items[item];
    OffsetRect(rect, o.x, o.y);
    return TRUE;
  }
  HWND dropdown = tracked_dropdown();
  if (!dropdown || dropdown_menu(dropdown) != menu) return FALSE;
  return dropdown_entry_rect(dropdown, static_cast<int>(item), rect);
}
