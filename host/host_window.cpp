// The host window's class and procedure: it reports commands, and it stays while the
// message centre runs, since the message centre keeps its handle for its whole session.
#include "host_window.h"

#include <cstdio>

namespace xrhost {
namespace {

constexpr char class_name[] = "XRHostWindow";

// Never shown, so its place does not matter.
constexpr RECT host_rect{0, 0, 260, 90};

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
  // It never takes the activation: the keyboard belongs to the message centre.
  HWND hwnd = CreateWindowExA(WS_EX_NOACTIVATE, class_name, "xr-host", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                              host_rect.left, host_rect.top, host_rect.right - host_rect.left,
                              host_rect.bottom - host_rect.top, nullptr, nullptr, instance, nullptr);
  // Not shown: the stand-in host has nothing of its own to show, and an empty window
  // beside the message centre would only puzzle its user. The message centre needs it
  // all the same, as the receiver of its commands and the owner of its error boxes.
  if (!hwnd) UnregisterClassA(class_name, instance);
  return hwnd;
}

void destroy_host_window(HWND hwnd, HINSTANCE instance) {
  if (hwnd) DestroyWindow(hwnd);
  UnregisterClassA(class_name, instance);
}

}  // namespace xrhost
