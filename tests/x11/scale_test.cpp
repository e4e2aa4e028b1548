// The message centre at a whole-number scale: XR_SCALE=N, else 2 where the X resources
// say Xft.dpi of 144 or more. The window is N times the size, its pixels are the headless
// picture's, each N x N; a click at the scaled position does what it does at scale 1, and
// a drag in the viewer selects and draws what it does at scale 1.
// These run on a server of 2048 x 1536 (run_under_xvfb.sh --screen), where a window of
// twice the size fits.
#include <functional>
#include <string>

#include "host_fixture.h"

namespace xrtest::x11 {
namespace {

// The first opening's window, 480 x 380, without the frame (4) and the caption (19).
constexpr int kWidth = 472, kHeight = 353;

class Scaled : public MessageCentreOnX11 {
 protected:
  void SetUp() override {
    MessageCentreOnX11::SetUp();
    if (IsSkipped()) return;
    Output root = run("xwininfo -root");
    if (root.out.find("Width: 2048") == std::string::npos || root.out.find("Height: 1536") == std::string::npos)
      GTEST_SKIP() << "needs the 2048 x 1536 server of the x11_scaled test";
  }
  void TearDown() override { resources(""); }

  // The server's X resources, as xrdb loads them for a desktop.
  void resources(const std::string& text) {
    std::string file = dir_.file("resources");
    write_file(file, text);
    run("xrdb -nocpp -load " + file);
  }

  // Runs `during` while the message centre is open with `env` on the host directory
  // `base`, then closes it with Alt+x; what it said on standard error in `said`.
  void session(const std::string& base, const std::string& env, const std::function<void(unsigned long)>& during,
               std::string* said = nullptr) {
    std::string out = dir_.file("out.txt"), err = dir_.file("err.txt");
    Process run_host(environment() + env + " " + host_ + " --base " + base, out, err);
    unsigned long main = find_window("Depeschenhaus", 15000);
    EXPECT_NE(main, 0u) << read_file(err);
    if (main && pump_until([&] { return window_info(main).viewable && focused_window() == main; }, 10000))
      during(main);
    run("xdotool key alt+x");
    EXPECT_EQ(run_host.wait(15000), 0) << read_file(err);
    if (said) *said = read_file(err);
  }
};

TEST_F(Scaled, TwiceTheSizeWithEveryPixelDoubled) {
  std::string shot = dir_.file("headless.png");
  ASSERT_EQ(headless(host_, demo_copy("headless"), "wait shot:" + shot), 0);
  Picture picture;
  ASSERT_TRUE(read_png(shot, &picture));
  session(demo_copy("x11"), "XR_SCALE=2", [&](unsigned long main) {
    WindowInfo info = window_info(main);
    EXPECT_EQ(info.width, 2 * kWidth);
    EXPECT_EQ(info.height, 2 * kHeight);
    EXPECT_EQ(info.x, 2 * (20 + 4)) << "the layer's position, doubled";
    EXPECT_EQ(unlike_headless(main, picture, 2), 0) << "pixels unlike the headless picture at twice the size";
  });
}

TEST_F(Scaled, AClickAtTheScaledPositionSelectsTheSameLine) {
  // A point of the message list in the client area (below the menu bar of 19).
  const int x = 100, y = 100;
  std::string pristine = demo_copy("pristine"), reference = demo_copy("reference");
  ASSERT_EQ(headless(host_, reference, "click:" + std::to_string(x) + "," + std::to_string(y) + " wait"), 0);
  ASSERT_NE(read_messages(reference), read_messages(pristine)) << "the click shows an unread message";
  std::string base = demo_copy("x11");
  session(base, "XR_SCALE=2", [&](unsigned long main) {
    std::string at = std::to_string(2 * x + 1) + " " + std::to_string(2 * (19 + y) + 1);
    ASSERT_EQ(run("xdotool mousemove --window " + hex(main) + " " + at + " click 1").status, 0);
    EXPECT_TRUE(pump_until([&] { return read_messages(base) != read_messages(pristine); }, 5000));
  });
  EXPECT_EQ(read_messages(base), read_messages(reference)) << "the same line was chosen";
}

// A drag over three lines of the viewer at twice the scale selects what the same drag
// selects headless, and the selection is drawn in its colours pixel for pixel.
TEST_F(Scaled, ADragInTheViewerSelectsAndShowsTheSelectionAsHeadless) {
  const int x1 = 10, y1 = 160, x2 = 300, y2 = 200;  // client coordinates, in the viewer
  std::string shot = dir_.file("headless.png");
  ASSERT_EQ(headless(host_, demo_copy("headless"),
                     "drag:" + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
                         std::to_string(y2) + " wait shot:" + shot),
            0);
  Picture picture;
  ASSERT_TRUE(read_png(shot, &picture));
  int selected = 0;
  for (uint32_t pixel : picture.pixels) selected += pixel == 0x000080;  // the selection's colour
  ASSERT_GT(selected, 1000) << "the headless drag selected text";
  session(demo_copy("x11"), "XR_SCALE=2", [&](unsigned long main) {
    auto at = [](int x, int y) { return std::to_string(2 * x + 1) + " " + std::to_string(2 * (19 + y) + 1); };
    const std::string window = " --window " + hex(main) + " ";
    ASSERT_EQ(run("xdotool mousemove" + window + at(x1, y1) + " mousedown 1 mousemove" + window +
                  at((x1 + x2) / 2, (y1 + y2) / 2) + " mousemove" + window + at(x2, y2) + " mouseup 1")
                  .status,
              0);
    EXPECT_EQ(unlike_headless(main, picture, 2), 0) << "pixels unlike the headless picture of the same drag";
  });
}

TEST_F(Scaled, TheScaleIsChosenFromXrScaleElseFromXftDpi) {
  struct Row {
    const char* name;
    const char* env;
    const char* resources;
    int scale;
    bool warned;
  } rows[] = {
      {"nothing set", "", "", 1, false},
      {"Xft.dpi 96", "", "Xft.dpi: 96\n", 1, false},
      {"Xft.dpi 144", "", "Xft.dpi: 144\n", 2, false},
      {"Xft.dpi 192", "", "Xft.dpi:\t192\n", 2, false},
      {"XR_SCALE=3 over Xft.dpi 144", "XR_SCALE=3", "Xft.dpi: 144\n", 3, false},
      {"XR_SCALE=1 over Xft.dpi 192", "XR_SCALE=1", "Xft.dpi: 192\n", 1, false},
      {"XR_SCALE=7 is no scale", "XR_SCALE=7", "Xft.dpi: 144\n", 2, true},
      {"XR_SCALE=2x neither", "XR_SCALE=2x", "", 1, true},
  };
  int n = 0;
  for (const Row& row : rows) {
    resources(row.resources);
    std::string said;
    session(
        demo_copy("x11-" + std::to_string(++n)), row.env,
        [&](unsigned long main) {
          EXPECT_EQ(window_info(main).width, row.scale * kWidth) << row.name;
          EXPECT_EQ(window_info(main).height, row.scale * kHeight) << row.name;
        },
        &said);
    EXPECT_EQ(said.find("XR_SCALE") != std::string::npos, row.warned) << row.name << ": " << said;
  }
}

}  // namespace
}  // namespace xrtest::x11
