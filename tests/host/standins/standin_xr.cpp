// A stand-in for libxr.so that xr-host's whole runs load: it reports what it receives on
// standard output ("standin: ..."), and CreateXR runs a "Depeschenhaus" window with its own
// loop until that window is destroyed, as the message centre does. Before its loop it
// lets its windows paint once and posts itself a short chain of messages, as the message
// centre's start-up does, and reports "ready" at the chain's end.
//   r    the client area turns red (so shots before and after differ)
//   F7   the window stops closing (a message centre that never ends)
//   F8   a message box (OK/Cancel) owned by the window, its answer reported
//   Alt+x (the character) closes the window, Alt+X posts command 278 to the host window,
//        as the message centre's accelerators do
// Built three ways: as it is, with a GV that refuses (STANDIN_REFUSE) and without the
// CreateXR export (STANDIN_NO_CREATEXR).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32.h"

namespace {

constexpr size_t MainWindowField = 0x305C;
constexpr size_t HostWindowField = 0x3260;
constexpr size_t HostInstanceField = 0x3AAC;
constexpr char ClassName[] = "StandInXR";

uint8_t* g_record = nullptr;
bool g_refuse_close = false;
bool g_red = false;
constexpr UINT StartUpChain = WM_USER + 1;

void say(const std::string& line) {
  std::printf("standin: %s\n", line.c_str());
  std::fflush(stdout);
}

uint32_t field32(size_t offset) {
  uint32_t v = 0;
  std::memcpy(&v, g_record + offset, sizeof v);
  return v;
}

void set_field32(size_t offset, uint32_t v) { std::memcpy(g_record + offset, &v, sizeof v); }

std::string text255(size_t offset) { return std::string(reinterpret_cast<char*>(g_record + offset + 1), g_record[offset]); }

HWND as_hwnd(uint32_t v) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(v)); }

std::string modifiers() {
  std::string m;
  if (GetKeyState(VK_SHIFT) < 0) m += " shift";
  if (GetKeyState(VK_CONTROL) < 0) m += " ctrl";
  if (GetKeyState(VK_MENU) < 0) m += " alt";
  return m;
}

std::string point(LPARAM lp) { return std::to_string(GET_X_LPARAM(lp)) + "," + std::to_string(GET_Y_LPARAM(lp)); }

void key_down(HWND hwnd, WPARAM vk) {
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return;
  say("key " + std::to_string(vk) + modifiers());
  if (vk == VK_F7) g_refuse_close = true;
  if (vk == VK_F8) {
    int answer = MessageBoxA(hwnd, "Wirklich?", "Frage", MB_OKCANCEL | MB_ICONQUESTION);
    say("box " + std::to_string(answer));
  }
}

// Characters up to the blank are reported by their code, so every report stays one line.
void character(HWND hwnd, WPARAM ch, bool system) {
  std::string shown = ch <= ' ' ? "#" + std::to_string(ch) : std::string(1, static_cast<char>(ch));
  say(std::string(system ? "syschar " : "char ") + shown);
  if (system && ch == 'X') PostMessageA(as_hwnd(field32(HostWindowField)), WM_COMMAND, 278, 0);
  if (system && ch == 'x') DestroyWindow(hwnd);
  if (!system && ch == 'r') {
    g_red = true;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
}

// The wheel's point comes in screen coordinates; it is reported in the client's.
void wheel(HWND hwnd, WPARAM wp, LPARAM lp) {
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  ScreenToClient(hwnd, &p);
  say("wheel " + std::to_string(GET_WHEEL_DELTA_WPARAM(wp)) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (g_red) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &ps.rcPaint, red);
    DeleteObject(red);
  }
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK StandInProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: key_down(hwnd, wp); return 0;
    case WM_CHAR: character(hwnd, wp, false); return 0;
    case WM_SYSCHAR: character(hwnd, wp, true); return 0;
    case WM_LBUTTONDOWN: say("down " + point(lp)); return 0;
    case WM_LBUTTONUP: say("up " + point(lp)); return 0;
    case WM_LBUTTONDBLCLK: say("dblclk " + point(lp)); return 0;
    case WM_MOUSEWHEEL: wheel(hwnd, wp, lp); return 0;
    case WM_PAINT: paint(hwnd); return 0;
    case StartUpChain:
      if (wp) PostMessageA(hwnd, StartUpChain, wp - 1, 0);
      else say("ready");
      return 0;
    case WM_CLOSE:
      say("close");
      if (!g_refuse_close) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      set_field32(MainWindowField, 0);
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

// As the message centre does before its start-up chain: the windows paint once. Input
// that arrives meanwhile came too early and is reported as such.
void HandlePendingPaints() {
  MSG m;
  while (GetQueueStatus(QS_PAINT)) {
    if (!GetMessageA(&m, nullptr, 0, 0)) return PostQuitMessage(static_cast<int>(m.wParam));
    if (m.message >= WM_KEYDOWN && m.message <= WM_SYSCHAR) say("early input");
    DispatchMessageA(&m);
  }
}

void report_record() {
  say("base " + text255(0x000));
  say("mail " + text255(0x100));
  say("settings " + text255(0x200));
  say("texts " + text255(0x400));
  say("composer " + std::string(reinterpret_cast<char*>(g_record + 0x1728)));
  say("height " + std::to_string(field32(0x2B48)));
  char caption[64] = {};
  GetWindowTextA(as_hwnd(field32(HostWindowField)), caption, sizeof caption);
  say("host window " + std::string(caption));
  bool own_instance = field32(HostInstanceField) == static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)));
  say(std::string("instance ") + (own_instance ? "is the program's" : "is another"));
}

}  // namespace

extern "C" BOOL GV(HWND caller, BYTE version) {
  char caption[64] = {};
  GetWindowTextA(caller, caption, sizeof caption);
  say("GV " + std::to_string(version) + " from " + caption);
#ifdef STANDIN_REFUSE
  return FALSE;
#else
  return version == 6;
#endif
}

// Without CreateXR the same function is exported under a name the host does not ask for.
#ifdef STANDIN_NO_CREATEXR
#define CREATE_XR_EXPORT OpenXR
#else
#define CREATE_XR_EXPORT CreateXR
#endif

extern "C" BYTE CREATE_XR_EXPORT(void* hostRecord) {
  g_record = static_cast<uint8_t*>(hostRecord);
  report_record();
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(field32(HostInstanceField)));
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = StandInProc;
  wc.hInstance = instance;
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = ClassName;
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, ClassName, "Depeschenhaus", WS_OVERLAPPEDWINDOW, 20, 20, 400, 300, nullptr, nullptr,
                              instance, nullptr);
  set_field32(MainWindowField, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd)));
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  HandlePendingPaints();
  PostMessageA(hwnd, StartUpChain, 3, 0);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  UnregisterClassA(ClassName, instance);
  say("returns");
  return 1;
}
