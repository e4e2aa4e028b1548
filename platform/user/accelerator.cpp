// Accelerator tables: LoadAcceleratorsA copies a module's ACCEL table behind an HACCEL,
// and TranslateAcceleratorA turns a matching key or character message into WM_COMMAND.
#include <memory>
#include <vector>

#include "core/handle_table.h"
#include "user/resources.h"
#include "user/window.h"

namespace platform::user {
namespace {

struct AcceleratorTable {
  std::vector<ACCEL> entries;
};

using AcceleratorTables = HandleTable<AcceleratorTable, HandleKind::accelerators>;

AcceleratorTables& tables() {
  static AcceleratorTables t;
  return t;
}

bool key_down(int vk) { return GetKeyState(vk) < 0; }

bool flag(const ACCEL& a, BYTE f) { return (a.fVirt & f) != 0; }

// Virtual-key entries ask for exactly their modifiers; character entries only for Alt,
// since Shift and Caps Lock are already in the character.
const ACCEL* match(const AcceleratorTable& table, const MSG& msg) {
  bool virtual_key = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
  if (!virtual_key && !character) return nullptr;
  bool shift = key_down(VK_SHIFT), ctrl = key_down(VK_CONTROL), alt = key_down(VK_MENU);
  for (const ACCEL& a : table.entries) {
    if (a.key != (msg.wParam & 0xFFFF) || flag(a, FVIRTKEY) != virtual_key) continue;
    if (flag(a, FALT) != alt) continue;
    if (virtual_key && (flag(a, FSHIFT) != shift || flag(a, FCONTROL) != ctrl)) continue;
    return &a;
  }
  return nullptr;
}

// The platform does not send a command whose menu item is grayed.
bool grayed_in_menu(const Window* w, WORD command) {
  if (!w->menu) return false;
  UINT state = GetMenuState(w->menu, command, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

}  // namespace
}  // namespace platform::user

using namespace platform;
using namespace platform::user;

HACCEL WINAPI LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
  const RESOURCEENTRYA* r = find_resource(instance, RESOURCE_ACCELERATORS, name);
  if (!r) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  if (r->count <= 0 || !r->data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto table = std::make_unique<AcceleratorTable>();
  const auto* first = static_cast<const ACCEL*>(r->data);
  table->entries.assign(first, first + r->count);
  HACCEL handle = to_handle<HACCEL>(tables().add(std::move(table)));
  if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

// The command goes to `hwnd` whichever window of the thread the key message was for;
// the result is 1 for a key of the table, 0 otherwise.
int WINAPI TranslateAcceleratorA(HWND hwnd, HACCEL accelerators, LPMSG msg) {
  Window* w = find(hwnd);
  const AcceleratorTable* table = tables().get(handle_value(accelerators));
  if (!w || !table || !msg) {
    SetLastError(w ? ERROR_INVALID_HANDLE : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!w->enabled) return 0;
  const ACCEL* a = match(*table, *msg);
  if (!a) return 0;
  if (!grayed_in_menu(w, a->cmd)) send(w, WM_COMMAND, MAKEWPARAM(a->cmd, 1), 0);
  return 1;
}
