// The message centre under the window managers people use (openbox, fluxbox, icewm,
// xfwm4): Alt+Tab round trips leave its keys as they were, a click beside its open folder
// list reaches the other window (and Alt+Tab works while the list is open), and closed
// maximised it opens maximised and restores to the size it had before, again and again.
#include <functional>
#include <memory>
#include <string>

#include "host_fixture.h"

namespace xrtest::x11 {
namespace {

class UnderManager : public MessageCentreOnX11, public ::testing::WithParamInterface<Wm> {
 protected:
  void SetUp() override {
    MessageCentreOnX11::SetUp();
    if (IsSkipped()) return;
    wm_ = std::make_unique<DesktopManager>(GetParam());
    ASSERT_TRUE(wm_->running()) << wm_name(GetParam()) << " did not start (scripts/deps installs it)";
  }

  // Runs `during` while the message centre is open on `base` and has the keyboard, then
  // closes it with Alt+x.
  void session(const std::string& base, const std::function<void(unsigned long)>& during) {
    std::string out = dir_.file("out.txt"), err = dir_.file("err.txt");
    Process run_host(environment() + host_ + " --base " + base, out, err);
    unsigned long main = find_window("Depeschenhaus", 15000);
    ASSERT_NE(main, 0u) << read_file(err);
    ASSERT_TRUE(pump_until([&] { return focused_window() == main; }, 10000)) << "the message centre has the keyboard";
    during(main);
    end_with_alt_x(main);
    EXPECT_EQ(run_host.wait(15000), 0) << read_file(err);
  }

  static bool focus_reaches(unsigned long id) {
    return pump_until([&] { return focused_window() == id; }, 5000);
  }

  // Through the manager, as a pager or a click on the frame would.
  static bool activate(unsigned long id) {
    run("xdotool windowactivate " + hex(id));
    return focus_reaches(id);
  }

  static bool alt_tab_to(unsigned long id) {
    run("xdotool key alt+Tab");
    return focus_reaches(id);
  }

  static std::string setting(const std::string& base, const std::string& key) {
    std::string ini = read_file(base + "/xr.ini");
    size_t at = ini.find("\n" + key + "=");
    if (at == std::string::npos) return "";
    size_t start = at + key.size() + 2;
    return ini.substr(start, ini.find_first_of("\r\n", start) - start);
  }

  // The folder list's X window while it shows, else 0.
  static unsigned long open_folder_list() {
    Output r = run("xdotool search --onlyvisible --class ComboLBox");
    return r.status == 0 ? std::strtoul(r.out.c_str(), nullptr, 10) : 0;
  }

  // Clicks the folder selector (client 3,3 - 253,~24, below the menu bar) and waits for
  // its list.
  static bool drop_folder_list(unsigned long main) {
    WindowInfo info = window_info(main);
    run("xdotool mousemove " + std::to_string(info.x + 50) + " " + std::to_string(info.y + 32) + " click 1");
    return pump_until([] { return open_folder_list() != 0; }, 5000);
  }

  std::unique_ptr<DesktopManager> wm_;
};

TEST_P(UnderManager, AltTabRoundTripsLeaveTheKeysAsTheyWere) {
  // A plain x must stay a plain x: read as Alt+x it would close the message centre.
  const std::string keys = "x Ctrl+Down F12 Down";
  std::string reference = demo_copy("reference"), shot = dir_.file("after.png");
  ASSERT_EQ(headless(host_, reference, keys + " wait shot:" + shot), 0);
  Picture after;
  ASSERT_TRUE(read_png(shot, &after));

  std::string base = demo_copy("x11");
  session(base, [&](unsigned long main) {
    ForeignWindow other(600, 400, 150, 100);
    ASSERT_NE(other.id(), 0u);
    ASSERT_TRUE(activate(main));
    for (int trip = 1; trip <= 3; ++trip) {
      ASSERT_TRUE(alt_tab_to(other.id())) << "trip " << trip << ": Alt+Tab went to " << hex(focused_window());
      ASSERT_TRUE(alt_tab_to(main)) << "trip " << trip << ": Alt+Tab back went to " << hex(focused_window());
    }
    ASSERT_EQ(run("xdotool key x ctrl+Down F12 Down").status, 0);
    EXPECT_TRUE(pump_until([&] { return read_messages(base) == read_messages(reference); }, 10000))
        << "Ctrl+Down selects and marks the next message";
    EXPECT_EQ(unlike_headless(main, after), 0) << "pixels unlike the headless picture after the same keys";
    EXPECT_TRUE(window_info(main).viewable) << "x was taken for Alt+x";
  });
}

TEST_P(UnderManager, AClickBesideTheOpenFolderListReachesTheOtherWindow) {
  std::string base = demo_copy("x11");
  session(base, [&](unsigned long main) {
    ForeignWindow other(600, 400, 150, 100);
    ASSERT_NE(other.id(), 0u);
    ASSERT_TRUE(activate(main));
    std::set<std::string> read_before = read_messages(base);

    ASSERT_TRUE(drop_folder_list(main)) << "the folder list did not open";
    WindowInfo o = window_info(other.id());
    run("xdotool mousemove " + std::to_string(o.x + 60) + " " + std::to_string(o.y + 50) + " click 1");
    EXPECT_TRUE(focus_reaches(other.id())) << "the click activated " << hex(focused_window());
    EXPECT_TRUE(pump_until([] { return open_folder_list() == 0; })) << "the list closed";

    ASSERT_TRUE(activate(main));
    ASSERT_TRUE(drop_folder_list(main));
    EXPECT_TRUE(alt_tab_to(other.id())) << "Alt+Tab with the list open went to " << hex(focused_window());
    EXPECT_TRUE(pump_until([] { return open_folder_list() == 0; })) << "the list closed";

    ASSERT_TRUE(activate(main));
    EXPECT_EQ(read_messages(base), read_before) << "no other folder was chosen";
  });
}

TEST_P(UnderManager, ClosedMaximisedItOpensMaximisedAndRestoresToTheNormalSize) {
  std::string base = demo_copy("x11");
  auto normal_rectangle_saved = [&](const char* show) {
    EXPECT_EQ(setting(base, "S"), show);
    for (const char* key : {"T", "L"}) EXPECT_EQ(setting(base, key), "20") << key;
    EXPECT_EQ(setting(base, "B"), "400");
    EXPECT_EQ(setting(base, "R"), "500");
  };
  // The first opening's normal rectangle is (20, 20) - (500, 400): 472 x 353 without the
  // frame and the caption.
  auto at_normal_rectangle = [](unsigned long main) {
    WindowInfo info;
    bool there = pump_until([&] {
      info = window_info(main);
      return info.width == 472 && info.height == 353 && info.x == 20 + 4 && info.y == 20 + 23;
    });
    EXPECT_TRUE(there) << info.width << " x " << info.height << " at " << info.x << "," << info.y;
    return there;
  };
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    session(base, [&](unsigned long main) {
      ASSERT_TRUE(at_normal_rectangle(main));
      ASSERT_EQ(run("wmctrl -i -r " + hex(main) + " -b add,maximized_vert,maximized_horz").status, 0);
      ASSERT_TRUE(pump_until([&] { return window_info(main).width > 900; }));
    });
    normal_rectangle_saved("3");

    session(base, [&](unsigned long main) {
      EXPECT_TRUE(pump_until([&] { return window_info(main).width > 900; })) << "it opens maximised";
      EXPECT_NE(property(main, "_NET_WM_STATE").find("_NET_WM_STATE_MAXIMIZED_HORZ"), std::string::npos);
      ASSERT_EQ(run("wmctrl -i -r " + hex(main) + " -b remove,maximized_vert,maximized_horz").status, 0);
      at_normal_rectangle(main);
    });
    normal_rectangle_saved("1");
  }
}

INSTANTIATE_TEST_SUITE_P(Managers, UnderManager, ::testing::Values(Wm::openbox, Wm::xfwm4, Wm::fluxbox, Wm::icewm),
                         [](const ::testing::TestParamInfo<Wm>& info) { return std::string(wm_name(info.param)); });

}  // namespace
}  // namespace xrtest::x11
