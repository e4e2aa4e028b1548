// The stand-in main window: its procedure hands the list's records to the mail store's
// routines, as the main window does.
#include "support/centre/stand_in_main.h"

#include "mailstore/mailstore.h"

namespace xrtest {
namespace {

// Passes the compare and delete messages of the list to the mail store's routines and logs
// commands and deletions in function-local statics that outlive the window.
const char* kMainClass = "StandInMain";

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMPAREITEM: return CompareMessageItems(reinterpret_cast<const COMPAREITEMSTRUCT*>(lp));
    case WM_DELETEITEM: {
      ++main_deleted_items();
      return ReleaseMessageItem(reinterpret_cast<const DELETEITEMSTRUCT*>(lp));
    }
    case WM_DRAWITEM: return 0;
    // Logged and answered here, so a command goes no further.
    case WM_COMMAND: main_commands().push_back(wp); return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

std::vector<WPARAM>& main_commands() {
  static std::vector<WPARAM> c;
  return c;
}

int& main_deleted_items() {
  static int n = 0;
  return n;
}

HWND CreateStandInMain(int x, int y, int w, int h) {
  // Emptied before the window exists, so whatever arrives during its creation already counts for
  // the new one.
  main_commands().clear();
  main_deleted_items() = 0;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kMainClass;
  // The result is not looked at: while the class is still registered, a second call fails and the
  // existing class serves.
  RegisterClassA(&wc);
  return CreateWindowExA(0, kMainClass, "Depeschenhaus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, w, h, nullptr,
                         nullptr, instance, nullptr);
}

}  // namespace xrtest
