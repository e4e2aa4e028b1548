// RegisterModuleResources: what a module's resource script would provide on the
// platform - menus, accelerator tables, dialog templates and icons - as tables the module
// hands over for its instance when it is attached.
#include "user/resources.h"

#include <map>
#include <vector>

namespace platform::user {
namespace {

std::map<HINSTANCE, std::vector<RESOURCEENTRYA>>& modules() {
  static std::map<HINSTANCE, std::vector<RESOURCEENTRYA>> table;
  return table;
}

bool same_name(LPCSTR a, LPCSTR b) {
  if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return *a == *b;
}

}  // namespace

const RESOURCEENTRYA* find_resource(HINSTANCE instance, RESOURCEKIND kind, LPCSTR name) {
  if (!name) return nullptr;
  auto it = modules().find(instance);
  if (it == modules().end()) return nullptr;
  for (const RESOURCEENTRYA& e : it->second)
    if (e.kind == kind && e.name && same_name(e.name, name)) return &e;
  return nullptr;
}

}  // namespace platform::user

BOOL WINAPI RegisterModuleResources(HINSTANCE instance, const RESOURCEENTRYA* entries, int count) {
  if (!entries || count < 0) return FALSE;
  auto& list = platform::user::modules()[instance];
  list.assign(entries, entries + count);
  return TRUE;
}

void WINAPI UnregisterModuleResources(HINSTANCE instance) { platform::user::modules().erase(instance); }
