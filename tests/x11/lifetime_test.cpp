// The end of windows: a close request from the window manager reaches the window as the
// system's close command, and a window destroyed behind our back costs a logged error,
// never the program.
#include <string>

#include "x11_harness.h"

namespace xrtest::x11 {
namespace {

class Lifetime : public X11Test {};

TEST_F(Lifetime, ACloseRequestClosesTheWindow) {
  HWND h = window("closing", 50, 50, 300, 200);
  unsigned long id = find_window("closing");
  ASSERT_NE(id, 0u);
  Recorder::clear();
  WindowManager::close(id);
  EXPECT_TRUE(pump_until([&] { return !IsWindow(h); }));
  std::vector<UINT> got = Recorder::messages(nullptr, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
  EXPECT_EQ(got, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY})) << Recorder::names(got);
  EXPECT_FALSE(window_info(id).ok);
}

TEST_F(Lifetime, AWindowDestroyedBehindOurBackIsNotFatal) {
  HWND h = window("vanishing", 50, 50, 300, 200);
  HWND other = window("staying", 400, 50, 200, 150);
  unsigned long id = find_window("vanishing");
  ASSERT_NE(id, 0u);
  testing::internal::CaptureStderr();
  ASSERT_EQ(run(std::string(XR_BIN_DIR "/x11_probe destroy ") + hex(id)).status, 0);
  // Requests for the window before its destruction is known to us.
  MoveWindow(h, 60, 60, 310, 210, TRUE);
  SetWindowTextA(h, "still here");
  InvalidateRect(h, nullptr, TRUE);
  pump_for(200);
  MoveWindow(h, 70, 70, 320, 220, TRUE);
  SetActiveWindow(h);
  pump_for(100);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("platform: X error ignored"), std::string::npos) << log;
  EXPECT_TRUE(IsWindow(h));
  EXPECT_TRUE(DestroyWindow(h));
  SetWindowTextA(other, "renamed");
  EXPECT_NE(find_window("renamed"), 0u) << "the display still works";
}

}  // namespace
}  // namespace xrtest::x11
