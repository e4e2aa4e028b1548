// The library's boundary: GV's version check, the exports of libxr.so loaded through
// LoadLibraryA, a host record that is too short, and a start-up that fails half way.
#include <sys/mman.h>

#include "entry/entry.h"
#include "panels/options_panel.h"
#include "panels/panels.h"
#include "support/window_fixture.h"
#include "viewer/viewer_window.h"

namespace t = platform::testing;

namespace {

// Builds on the plain window fixture because these tests call the entry functions themselves
// instead of having a message centre run for them.
class Entry : public xrtest::WindowTest {};

TEST_F(Entry, VersionCheckAcceptsOnlySix) {
  // One version below the accepted one and one above it, so a check for "at least" or "at most"
  // six would fail too.
  for (BYTE version : {5, 6, 7}) {
    std::string box;
    // CheckVersion does not return while its error box is open, so the box has to be answered from
    // inside the wait. The hook notes the caption and presses Return; for version 6 it finds no
    // box and box stays empty.
    t::set_wait_hook([&] {
      if (HWND m = t::modal_window()) {
        char text[64] = {};
        GetWindowTextA(m, text, sizeof text);
        box = text;
        t::press(VK_RETURN);
      }
    });
    BOOL ok = CheckVersion(nullptr, version);
    // The hook holds a reference to box, which ends with this round, so it must be removed before
    // then.
    t::set_wait_hook(nullptr);
    EXPECT_EQ(ok != FALSE, version == 6) << int(version);
    EXPECT_EQ(box, version == 6 ? "" : "Fehler") << int(version);
  }
}

TEST_F(Entry, LibraryExportsOnlyItsEntryPoints) {
  std::string path = std::string(XR_BIN_DIR) + "/libxr.so";
  HMODULE xr = LoadLibraryA(path.c_str());
  ASSERT_NE(xr, nullptr);
  EXPECT_NE(GetProcAddress(xr, "GV"), nullptr);
  EXPECT_NE(GetProcAddress(xr, "CreateXR"), nullptr);
  EXPECT_NE(GetProcAddress(xr, "DllMain"), nullptr);
  // MarkRead is looked up both by its plain name and by its mangled C++ name, because an exported
  // C++ function would be found only under the latter.
  for (const char* hidden : {"RunSession", "StartLibrary", "MarkRead", "_Z8MarkReadPK11MessageItem", "Session"})
    EXPECT_EQ(GetProcAddress(xr, hidden), nullptr) << hidden;
  WNDCLASSA wc;
  // The classes are already registered under the library's handle, although nothing but
  // LoadLibraryA has been called.
  EXPECT_TRUE(GetClassInfoA(xr, "xMail", &wc));
  EXPECT_TRUE(GetClassInfoA(xr, "ZEPo", &wc));
  EXPECT_TRUE(GetClassInfoA(xr, "ZEPs", &wc));
  FreeLibrary(xr);
  EXPECT_FALSE(GetClassInfoA(xr, "xMail", &wc)) << "unloading unregisters the pane classes";
}

TEST_F(Entry, ShortHostRecordReturnsAtOnce) {
  size_t page = 4096;
  // Eight pages, 32768 bytes in all. The first four stay writable and the rest become read-only,
  // so a write past the middle stops the test at once.
  void* area = mmap(nullptr, 8 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(area, MAP_FAILED);
  // A record whose end runs into a page that cannot be written.
  mprotect(static_cast<char*>(area) + 4 * page, 4 * page, PROT_READ);
  // The record starts 15000 bytes before the boundary at 16384, at offset 1384. Fields below
  // offset 15000 can be written; those beyond can only be read, and read as zero.
  auto* record = reinterpret_cast<HostRecord*>(static_cast<char*>(area) + 4 * page - 15000);
  EXPECT_EQ(RunSession(record), 0);
  EXPECT_EQ(GetActiveWindow(), nullptr) << "no window was opened";
  munmap(area, 8 * page);
}

TEST_F(Entry, FailedRegistrationStopsTheStartUp) {
  // A made-up handle that serves only to tell this test's window classes from others, since a
  // class is found by its name together with its instance.
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(0x5151);
  WNDCLASSA taken{};
  taken.lpfnWndProc = DefWindowProcA;
  taken.hInstance = instance;
  taken.lpszClassName = OptionsPanelClassName;
  // Occupies the options panel's class name first, so StartLibrary's own registration of it must
  // fail. The viewer's class comes before it in the start-up and the status bar's after it.
  ASSERT_NE(RegisterClassA(&taken), 0);
  EXPECT_FALSE(StartLibrary(instance));
  WNDCLASSA wc;
  EXPECT_FALSE(GetClassInfoA(instance, ViewerClassName, &wc)) << "the exit procedure undid the viewer's class";
  EXPECT_FALSE(GetClassInfoA(instance, StatusBarClassName, &wc)) << "never registered";
  // With the name free again the same instance must start, which shows that the failed attempt
  // left no class behind to block it.
  UnregisterClassA(OptionsPanelClassName, instance);
  EXPECT_TRUE(StartLibrary(instance));
  EXPECT_TRUE(GetClassInfoA(instance, StatusBarClassName, &wc));
  StopLibrary(instance);
  EXPECT_FALSE(GetClassInfoA(instance, ViewerClassName, &wc));
}

}  // namespace
