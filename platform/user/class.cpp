// Window classes: RegisterClassA/UnregisterClassA per (name, instance), names without
// regard to case, and the layer's own control classes, which every instance finds.
#include <algorithm>
#include <cstring>
#include <list>
#include <vector>

#include "user/class_table.h"
#include "user/cursor.h"
#include "user/system_class.h"

namespace platform::user {
namespace {

// Looked-up classes are handed out as raw pointers, so this must stay a std::list: adding or
// erasing one class leaves the addresses of the others valid.
std::list<WindowClass>& classes() {
  static std::list<WindowClass> table;
  return table;
}

// A local static, because controls add their descriptors from static initialisers in other source
// files, whose order is not fixed; the first call builds the list.
std::vector<SystemClass>& system_descriptors() {
  static std::vector<SystemClass> list;
  return list;
}

// Folds ASCII letters only, whatever the locale: 'b' (98) becomes 'B' (66), while bytes outside
// a-z must match exactly.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Class names given as an atom (a small integer) are not used by the message centre.
bool usable_name(LPCSTR name) { return name && !IS_INTRESOURCE(name) && *name; }

// The instance's own classes are searched first, so an application class called "button" hides the
// layer's "Button" for that instance alone.
WindowClass* lookup(std::string_view name, HINSTANCE instance, bool include_system) {
  for (auto& c : classes())
    if (!c.system && c.instance == instance && same_name(c.name, name)) return &c;
  if (!include_system) return nullptr;
  ensure_system_classes();
  for (auto& c : classes())
    if (c.system && same_name(c.name, name)) return &c;
  return nullptr;
}

// The atom is 0xC000 plus the class's position in the list, so the third entry gets 0xC002.
// Entries are compared by address; 0 means the class is not in the table.
ATOM atom_of(const WindowClass* c) {
  ATOM n = 0xC000;
  for (auto& x : classes()) {
    if (&x == c) return n;
    ++n;
  }
  return 0;
}

}  // namespace

void add_system_class(const SystemClass& descriptor) { system_descriptors().push_back(descriptor); }

// Safe to repeat: classes already present are skipped, which keeps their records and window
// counts, and descriptors added since the last call are picked up.
void ensure_system_classes() {
  auto& list = system_descriptors();
  for (const SystemClass& d : list) {
    bool present = std::any_of(classes().begin(), classes().end(),
                               [&](const WindowClass& c) { return c.system && same_name(c.name, d.name); });
    if (present) continue;
    WindowClass c;
    c.name = d.name;
    c.system = true;
    c.style = d.style;
    c.proc = d.proc;
    c.window_extra = d.window_extra;
    c.cursor = d.cursor ? system_cursor(d.cursor) : nullptr;
    // The number itself travels in the handle and no brush is created; 0 means no background.
    c.background = d.background ? reinterpret_cast<HBRUSH>(static_cast<intptr_t>(d.background)) : nullptr;
    classes().push_back(std::move(c));
  }
}

WindowClass* find_class(LPCSTR name, HINSTANCE instance) {
  if (!usable_name(name)) return nullptr;
  return lookup(name, instance, true);
}

// Windows point to their class record, so those of application classes must be gone before this
// runs.
void forget_application_classes() {
  classes().remove_if([](const WindowClass& c) { return !c.system; });
}

}  // namespace platform::user

using namespace platform::user;

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpfnWndProc || !usable_name(wc->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // System classes are left out of this check, so an application may register a name the layer
  // also uses.
  if (lookup(wc->lpszClassName, wc->hInstance, false)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  WindowClass c;
  c.name = wc->lpszClassName;
  c.instance = wc->hInstance;
  c.style = wc->style;
  c.proc = wc->lpfnWndProc;
  c.class_extra = std::max(0, wc->cbClsExtra);
  c.window_extra = std::max(0, wc->cbWndExtra);
  c.icon = wc->hIcon;
  c.cursor = wc->hCursor;
  c.background = wc->hbrBackground;
  classes().push_back(std::move(c));
  // The record was moved into the list, so the atom is looked up by the list element's address,
  // not that of the local.
  return atom_of(&classes().back());
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  if (!usable_name(className)) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  for (auto it = classes().begin(); it != classes().end(); ++it) {
    if (it->system || it->instance != instance || !same_name(it->name, className)) continue;
    // Erasing a class in use would leave its windows with a dangling pointer.
    if (it->windows > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    classes().erase(it);
    return TRUE;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* wc) {
  WindowClass* c = find_class(className, instance);
  if (!c || !wc) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  std::memset(wc, 0, sizeof(*wc));
  wc->style = c->style;
  wc->lpfnWndProc = c->proc;
  wc->cbClsExtra = c->class_extra;
  wc->cbWndExtra = c->window_extra;
  wc->hInstance = c->instance;
  wc->hIcon = c->icon;
  wc->hCursor = c->cursor;
  wc->hbrBackground = c->background;
  // Points into the class record, so the name is valid only while the class stays registered.
  wc->lpszClassName = c->name.c_str();
  return TRUE;
}
