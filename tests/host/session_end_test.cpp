// The real libxr.so loaded as a host loads it (LoadLibraryA, GV, CreateXR, FreeLibrary)
// on the host's thread, with the things a host's thread does while the message centre
// runs: a quit message posted by another window, and a second CreateXR from the host's
// own window.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_program.h"
#include "host_record.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {

namespace fs = std::filesystem;
namespace t = platform::testing;
using xrhost::HostRecord;

using GvProc = BOOL (*)(HWND, BYTE);
using CreateXrProc = BYTE (*)(void*);

template <typename F>
F as(FARPROC proc) {
  // The detour through void (*)() keeps GCC's cast-function-type warning quiet: that type is
  // accepted as matching every function type, while a direct cast between two different signatures
  // is reported.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

constexpr WPARAM OpenCentreCommand = 999;

// The host window's procedure: its menu command 999 opens the message centre, as a
// terminal program's menu would.
std::function<void()> g_on_open;

// LOWORD is compared because the high word of WM_COMMAND's wParam carries the notification code or
// accelerator flag. With g_on_open empty, the command falls through to DefWindowProcA like any
// other message.
LRESULT CALLBACK host_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND && LOWORD(wp) == OpenCentreCommand && g_on_open) {
    g_on_open();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// SetUp builds things in order of need: mail folder, record, host window, then the library, whose
// GV must accept the window. The record and library last until TearDown, so one test can run
// several sessions on them.
class HostSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip leaves SetUp here with library still null, which is why TearDown tests it before
    // FreeLibrary.
    if (!fs::exists(xrtest::built("libxr.so"))) GTEST_SKIP() << "libxr.so has not been built";
    t::reset_window_system();
    std::string base = dir.path();
    dir.folder("mail/eingang");
    xrtest::write_file(dir.file("mail/eingang/00000001"), "From: a\r\nSubject: Erste\r\n\r\nHallo\r\n");
    std::string error;
    ASSERT_TRUE(xrhost::fill_record(*record, base, "", &error)) << error;
    WNDCLASSA wc{};
    wc.lpfnWndProc = host_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TestTerminal";
    RegisterClassA(&wc);
    host_window = CreateWindowExA(0, "TestTerminal", "terminal", WS_OVERLAPPED, 600, 500, 200, 100, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    // These two fields can only be set now, because the window did not exist when fill_record ran.
    record->set_handle(xrhost::HostWindowField, host_window);
    record->set_handle(xrhost::HostInstanceField, wc.hInstance);
    library = LoadLibraryA(xrtest::built("libxr.so").c_str());
    ASSERT_NE(library, nullptr);
    create_xr = as<CreateXrProc>(GetProcAddress(library, "CreateXR"));
    auto gv = as<GvProc>(GetProcAddress(library, "GV"));
    ASSERT_TRUE(gv && create_xr);
    ASSERT_TRUE(gv(host_window, 6));
  }

  void TearDown() override {
    t::set_wait_hook(nullptr);
    // The lambda in g_on_open refers to locals of a test body that has already ended, so it must
    // be gone before anything else can dispatch a command to host_proc.
    g_on_open = nullptr;
    if (library) FreeLibrary(library);
    t::reset_window_system();
  }

  // Runs one session: each step when the message centre's loop waits; after the last,
  // the close box.
  void session(std::vector<std::function<void()>> steps) {
    // create_xr returns only when its session is over, so the steps have to run from the wait hook
    // inside it. The hook holds next and steps by reference and is therefore removed before this
    // method returns.
    size_t next = 0;
    t::set_wait_hook([&] {
      if (next < steps.size()) {
        // next is raised before the step is called, so a step that itself leads to another wait
        // goes on to the following step and is not run twice.
        steps[next++]();
        // WM_NULL does nothing except wake the loop, so that it comes round to wait again and the
        // next step gets its turn. The window is looked up after the step, which may have closed
        // it.
        if (HWND main = record->main_window()) PostMessageA(main, WM_NULL, 0, 0);
      } else if (HWND main = record->main_window()) {
        PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
    });
    create_xr(record->data());
    t::set_wait_hook(nullptr);
  }

  std::string setting(const char* key) {
    char value[64];
    GetPrivateProfileStringA("XR", key, "<none>", value, sizeof value, dir.file("xr.ini").c_str());
    return value;
  }

  bool class_registered() {
    WNDCLASSA wc;
    return GetClassInfoA(GetModuleHandleA(nullptr), "ZEP_XR", &wc) != FALSE;
  }

  xrtest::TempDir dir;
  std::unique_ptr<HostRecord> record = std::make_unique<HostRecord>();
  HWND host_window = nullptr;
  HMODULE library = nullptr;
  CreateXrProc create_xr = nullptr;
};

TEST_F(HostSession, AQuitMessageClosesTheMessageCentreAndReachesTheHost) {
  HWND centre = nullptr;
  // The window handle has to be caught in the first step, since the record's field is 0 again
  // after the session. The exit code 7 is an easily recognised value that must come back in wParam
  // below.
  session({[&] { centre = record->main_window(); }, [] { t::press(VK_F12); }, [] { PostQuitMessage(7); }});
  ASSERT_NE(centre, nullptr);
  EXPECT_FALSE(IsWindow(centre)) << "the window goes with its session";
  ASSERT_EQ(record->u32(xrhost::MainWindowField), 0u) << "the host has no window left to address";
  EXPECT_FALSE(class_registered());
  for (const char* key : {"T", "L", "B", "R", "S", "A", "Q"}) EXPECT_NE(setting(key), "<none>") << key;
  EXPECT_EQ(setting("H"), "1") << "saved as a close saves it, after F12 showed the header";
  MSG quit{};
  // PM_REMOVE matters for the second session: a quit message left in the queue would be waiting
  // for its loop.
  ASSERT_TRUE(PeekMessageA(&quit, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(quit.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(quit.wParam, 7u) << "the host's loop sees the quit message";

  HWND again = nullptr;
  session({[&] { again = record->main_window(); }});
  EXPECT_NE(again, nullptr) << "the next CreateXR opens the message centre again";
  EXPECT_EQ(record->u32(xrhost::MainWindowField), 0u);
}

TEST_F(HostSession, ASecondCreateXRWhileOneRunsReturnsAtOnce) {
  HWND centre = nullptr;
  bool nested_returned = false;
  HWND during_nested = nullptr;
  // This runs inside the running session, called from its loop through host_proc. The window field
  // is read straight after the nested call, so a call that replaced or cleared it would show.
  g_on_open = [&] {
    create_xr(record->data());
    nested_returned = true;
    during_nested = record->main_window();
  };
  // The command is posted, not sent, so that the message centre's own loop dispatches it to the
  // host window on the same thread.
  session({[&] { centre = record->main_window(); },
           [&] { PostMessageA(host_window, WM_COMMAND, OpenCentreCommand, 0); },
           [] { t::press(VK_F12); }});  // the running session's keys still work
  ASSERT_NE(centre, nullptr);
  EXPECT_TRUE(nested_returned);
  EXPECT_EQ(during_nested, centre) << "the running session keeps its window";
  EXPECT_EQ(setting("H"), "1") << "F12 showed the header before the close box closed the session";
  EXPECT_EQ(record->u32(xrhost::MainWindowField), 0u);
  EXPECT_FALSE(class_registered());
}

}  // namespace
