// xr-host on the X server, driven through it as a user would: its window is found by the
// title, keys go to it with xdotool, and Alt+x ends it. First with the host tests'
// stand-in library, then with the real message centre, whose effects on disk and whose
// picture must be those of the same keys on the headless display.
#include <filesystem>
#include <set>
#include <string>

#include "host_fixture.h"
#include "support/fixtures.h"

namespace xrtest::x11 {
namespace {

namespace fs = std::filesystem;

TEST_F(HostOnX11, AStandInShowsItsWindowTakesKeysAndEndsOnAltX) {
  ASSERT_TRUE(fs::exists(XR_BIN_DIR "/xr-host") && fs::exists(XR_BIN_DIR "/libxrtest_standin.so"))
      << "the x11 tests are built with xr-host and its stand-in library";
  std::string host = install("libxrtest_standin.so");
  std::string out = dir_.file("out.txt"), err = dir_.file("err.txt");
  Process run_host(environment() + host + " --base " + demo_copy("base"), out, err);
  unsigned long id = find_window("Depeschenhaus", 10000);
  ASSERT_NE(id, 0u) << read_file(err);
  ASSERT_TRUE(pump_until([&] { return read_file(out).find("standin: ready") != std::string::npos; }, 10000));
  WindowInfo info = window_info(id);
  EXPECT_TRUE(info.viewable);
  EXPECT_EQ(info.width, 400 - 8) << "the stand-in's 400 x 300 window without frame and caption";
  EXPECT_EQ(info.height, 300 - 27);
  EXPECT_EQ(property(id, "WM_CLASS"), "WM_CLASS(STRING) = \"xr-host\", \"StandInXR\"");

  ASSERT_EQ(run("xdotool key --window " + hex(id) + " Down F12 r").status, 0);
  std::string shot = dir_.file("red.png");
  Picture red;
  ASSERT_EQ(headless(host, demo_copy("headless"), "r wait shot:" + shot), 0);
  ASSERT_TRUE(read_png(shot, &red));
  EXPECT_EQ(unlike_headless(id, red), 0) << "pixels unlike the headless picture after the same key";
  end_with_alt_x(id);
  EXPECT_EQ(run_host.wait(15000), 0) << read_file(err);
  std::string said = read_file(out);
  for (const char* line : {"standin: key 40\n", "standin: key 123\n", "standin: char r\n", "standin: syschar x\n"})
    EXPECT_NE(said.find(line), std::string::npos) << line << " missing from:\n" << said;
}

// ---------------------------------------------------------------- the real message centre

TEST_F(MessageCentreOnX11, KeysThroughTheServerDoWhatTheyDoHeadless) {
  // The reference: the same keys on the headless display, and the same start without them.
  std::string pristine = demo_copy("pristine");
  std::string untouched = demo_copy("untouched"), reference = demo_copy("reference");
  std::string before_shot = dir_.file("before.png"), after_shot = dir_.file("after.png");
  ASSERT_EQ(headless(host_, untouched, "wait shot:" + before_shot), 0);
  ASSERT_EQ(headless(host_, reference, "Down F12 wait shot:" + after_shot), 0);
  Picture before, after;
  ASSERT_TRUE(read_png(before_shot, &before));
  ASSERT_TRUE(read_png(after_shot, &after));
  ASSERT_NE(before.pixels, after.pixels) << "the keys change the picture";
  ASSERT_NE(read_messages(pristine), read_messages(reference)) << "showing a message marks it read";

  std::string base = demo_copy("x11");
  std::string out = dir_.file("out.txt"), err = dir_.file("err.txt");
  Process run_host(environment() + host_ + " --base " + base, out, err);
  unsigned long id = find_window("Depeschenhaus", 15000);
  ASSERT_NE(id, 0u) << read_file(err);
  ASSERT_TRUE(pump_until([&] { return window_info(id).viewable; }, 10000));
  // The X window is the headless window without the frame (4) and the caption (19), once
  // the server has seen every request of the start-up (under load it may map the window
  // before the last of them).
  WindowInfo info;
  EXPECT_TRUE(pump_until([&] {
    info = window_info(id);
    return info.width == after.width - 8 && info.height == after.height - 27;
  }, 5000)) << info.width << " x " << info.height << ", not " << after.width - 8 << " x " << after.height - 27;

  ASSERT_EQ(run("xdotool key --window " + hex(id) + " Down F12").status, 0);
  EXPECT_TRUE(pump_until([&] { return read_messages(base) == read_messages(reference); }, 10000))
      << "the message Down selects is marked read";
  EXPECT_EQ(unlike_headless(id, after), 0) << "pixels of the client area unlike the headless picture";

  fs::remove(fs::path(base) / "xr.ini");
  end_with_alt_x(id);
  EXPECT_EQ(run_host.wait(15000), 0) << read_file(err);
  EXPECT_TRUE(fs::exists(fs::path(base) / "xr.ini")) << "closing saves the settings";
  EXPECT_EQ(read_messages(base), read_messages(reference));
}

}  // namespace
}  // namespace xrtest::x11
