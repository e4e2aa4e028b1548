// xr-host on the X server, driven through it as a user would: its window is found by the
// title, keys go to it with xdotool, and Alt+x ends it. First with the host tests'
// stand-in library, then with the real message centre, whose effects on disk and whose
// picture must be those of the same keys on the headless display.
#include <filesystem>
#include <set>
#include <string>

#include "support/fixtures.h"
#include "x11_harness.h"

namespace xrtest::x11 {
namespace {

namespace fs = std::filesystem;

class HostOnX11 : public ::testing::Test {
 protected:
  // A copy of xr-host with `library` beside it as libxr.so.
  std::string install(const std::string& library) {
    fs::path bin = fs::path(dir_.path()) / "bin";
    fs::create_directories(bin);
    fs::copy_file(XR_BIN_DIR "/xr-host", bin / "xr-host", fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(XR_BIN_DIR) / library, bin / "libxr.so", fs::copy_options::overwrite_existing);
    return (bin / "xr-host").string();
  }

  // A working copy of the demo store.
  std::string demo_copy(const std::string& name) {
    fs::path base = fs::path(dir_.path()) / name;
    fs::copy(XR_SOURCE_DIR "/demo", base, fs::copy_options::recursive);
    return base.string();
  }

  std::string environment() const { return "env XDG_DATA_HOME=" + dir_.path() + "data "; }

  // A headless run of `host` with a key script; the status, and the output in `said`.
  int headless(const std::string& host, const std::string& base, const std::string& keys, std::string* said = nullptr) {
    Output r = run(environment() + "XR_DISPLAY=headless " + host + " --headless --base " + base + " --keys '" + keys +
                       "'",
                   60);
    if (said) *said = r.out;
    return r.status;
  }

  // Waits until the X window shows the client part of the headless picture (the whole
  // window: frame 4, caption 19); the pixels still unlike it then.
  int unlike_headless(unsigned long id, const Picture& headless) {
    int differing = -1;
    pump_until(
        [&] {
          Picture shot;
          if (!screenshot(id, &shot) || shot.width != headless.width - 8 || shot.height != headless.height - 27)
            return false;
          differing = 0;
          for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) differing += shot.at(x, y) != headless.at(x + 4, y + 23);
          return differing == 0;
        },
        10000);
    return differing;
  }

  // The window may be gone before xdotool sends the releases of Alt+x; it then fails and
  // leaves Alt held in the server, which would reach the next test.
  static void end_with_alt_x(unsigned long id) {
    run("xdotool key --window " + hex(id) + " alt+x 2>/dev/null");
    run("xdotool keyup Alt_L x");
  }

  TempDir dir_;
};

TEST_F(HostOnX11, AStandInShowsItsWindowTakesKeysAndEndsOnAltX) {
  if (!fs::exists(XR_BIN_DIR "/xr-host") || !fs::exists(XR_BIN_DIR "/libxrtest_standin.so"))
    GTEST_SKIP() << "xr-host or its stand-in library has not been built";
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

// The message files of a store (mail/FOLDER/NNNNNNNN), by path below the base, that
// carry the read mark.
std::set<std::string> read_messages(const std::string& base) {
  std::set<std::string> read;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(base) / "mail")) {
    std::string name = e.path().filename().string();
    if (!e.is_regular_file() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (read_file(e.path().string()).find("Status: Read") != std::string::npos)
      read.insert(fs::relative(e.path(), base).string());
  }
  return read;
}

class MessageCentreOnX11 : public HostOnX11 {
 protected:
  void SetUp() override {
    if (!fs::exists(XR_BIN_DIR "/libxr.so")) GTEST_SKIP() << "libxr.so has not been built yet";
  }
  const std::string host_ = XR_BIN_DIR "/xr-host";
};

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
  // The X window is the headless window without the frame (4) and the caption (19).
  WindowInfo info = window_info(id);
  EXPECT_EQ(info.width, after.width - 8);
  EXPECT_EQ(info.height, after.height - 27);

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
