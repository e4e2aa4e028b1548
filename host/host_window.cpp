// The host window's class and procedure: it reports commands, and it stays while the
// message centre runs, since the message centre keeps its handle for its whole session.
#include "host_window.h"

#include <cstdio>

namespace xrhost {
namespace {

constexpr char class_name[] = "XRHostWindow";

// Beside the message centre's default place, so neither hides the other.
constexpr RECT host_rect{520, 20, 520 + 260, 20 + 90};

void log_command(WPARAM wp) {
  std::printf("host: command %u\n", static_cast<unsigned>(LOWORD(wp)));
  std::fflush(stdout);
}

}  // namespace

LRESULT CALLBACK host_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND: log_command(wp); return 0;
    // Closing the host while the message centre still holds its handle would leave the
    // message centre a dead owner; the host goes when the message centre has gone.
    case WM_CLOSE: return 0;
    default: return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

HWND create_host_window(HINSTANCE instance) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = host_window_proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = class_name;
  if (!RegisterClassA(&wc)) return nullptr;
  // It never takes the activation, not even from a click: the keyboard belongs to the
  // message centre, and the window only shows what the host is told.
  HWND hwnd = CreateWindowExA(WS_EX_NOACTIVATE, class_name, "xr-host", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                              host_rect.left, host_rect.top, host_rect.right - host_rect.left,
                              host_rect.bottom - host_rect.top, nullptr, nullptr, instance, nullptr);
  if (!hwnd) {
    UnregisterClassA(class_name, instance);
    return nullptr;
  }
  // Shown without taking the activation: the message centre's window, made next, is the
  // one the user works in, and the host's window is not repainted as it loses the
  // activation while the message centre paints its start.
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  UpdateWindow(hwnd);
  return hwnd;
}

void destroy_host_window(HWND hwnd, HINSTANCE instance) {
  if (hwnd) DestroyWindow(hwnd);
  UnregisterClassA(class_name, instance);
}

}  // namespace xrhost
