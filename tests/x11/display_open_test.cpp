// Opening the x11 display: the environment chooses it, and a server that cannot be
// reached gives a one-line reason instead of a crash or an error dialog.
#include <cstdlib>
#include <string>

#include "display/display.h"
#include "x11_harness.h"

namespace xrtest::x11 {
namespace {

TEST(DisplayOpening, TheEnvironmentChoosesTheX11Display) {
  EXPECT_EQ(platform::display().name(), "x11");
  SIZE desktop = platform::display().desktop_size();
  EXPECT_EQ(desktop.cx, 1024);
  EXPECT_EQ(desktop.cy, 768);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
}

TEST(DisplayOpening, AnUnreachableServerGivesOneLineOfReason) {
  std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  setenv("DISPLAY", ":4093", 1);  // no server listens there
  std::string reason;
  auto d = platform::make_x11_display(&reason);
  setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(d, nullptr);
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
  EXPECT_NE(reason.find(":4093"), std::string::npos) << "the reason names the display: " << reason;
}

}  // namespace
}  // namespace xrtest::x11
