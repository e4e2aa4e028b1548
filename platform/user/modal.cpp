// The stack of modal loops (dialogs, message boxes, menus, scroll tracking) that the
// testing API reports, and one step of such a loop.
#include "user/modal.h"

#include <vector>

namespace platform::user {
namespace {

std::vector<HWND>& stack() {
  static std::vector<HWND> s;
  return s;
}

}  // namespace

void push_modal(HWND hwnd) { stack().push_back(hwnd); }

void pop_modal() {
  if (!stack().empty()) stack().pop_back();
}

HWND innermost_modal() { return stack().empty() ? nullptr : stack().back(); }

bool modal_step(HWND dialog_for_keys) {
  MSG m;
  if (!GetMessageA(&m, nullptr, 0, 0)) {
    PostQuitMessage(static_cast<int>(m.wParam));
    return false;
  }
  if (dialog_for_keys && IsDialogMessageA(dialog_for_keys, &m)) return true;
  TranslateMessage(&m);
  DispatchMessageA(&m);
  return true;
}

void reset_modal() { stack().clear(); }

}  // namespace platform::user
