// The project's composer on the X server under openbox, as a user meets it: F9 on a
// message brings the composer window up focused, above the message centre and transient
// for it, centred on it; what is typed on a German keyboard (umlauts, the euro sign, a
// dead key, xdotool's own typing) is in the message stored in "Ausgang" as Windows-1252;
// once it is stored the message centre has the keyboard again. Where the user puts it and
// how large, maximised or not, it comes up again, for the next message and after a restart.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host_fixture.h"

namespace xrtest::x11 {
namespace {

namespace fs = std::filesystem;

// The managed windows, lowest first, as openbox stacks them.
std::vector<unsigned long> stacking() {
  Output r = run("xprop -root _NET_CLIENT_LIST_STACKING");
  std::vector<unsigned long> ids;
  size_t at = r.out.find('#');
  if (at == std::string::npos) return ids;
  std::istringstream list(r.out.substr(at + 1));
  std::string id;
  while (std::getline(list, id, ',')) ids.push_back(std::strtoul(id.c_str(), nullptr, 16));
  return ids;
}

long position(const std::vector<unsigned long>& ids, unsigned long id) {
  auto it = std::find(ids.begin(), ids.end(), id);
  return it == ids.end() ? -1 : it - ids.begin();
}

class ComposerOnX11 : public MessageCentreOnX11 {
 protected:
  void SetUp() override {
    MessageCentreOnX11::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(fs::exists(XR_BIN_DIR "/libeditor.so")) << "the x11 tests are built with libeditor.so";
    wm_ = std::make_unique<Openbox>();
    ASSERT_TRUE(wm_->running()) << "openbox did not start (scripts/deps installs it)";
    ASSERT_EQ(run("setxkbmap -layout de -option").status, 0);
  }
  void TearDown() override { run("setxkbmap -layout us -option"); }

  // Runs `during` while the message centre is open on `base`, then ends it with Alt+x.
  void session(const std::string& base, const std::function<void(unsigned long)>& during) {
    std::string out = dir_.file("out.txt"), err = dir_.file("err.txt");
    Process host(environment() + host_ + " --base " + base, out, err);
    unsigned long main = find_window("Depeschenhaus", 15000);
    ASSERT_NE(main, 0u) << read_file(err);
    ASSERT_TRUE(pump_until([&] { return focused_window() == main; }, 10000));
    during(main);
    run("xdotool key alt+x");
    EXPECT_EQ(host.wait(15000), 0) << read_file(err);
  }
  // The composer window the key opens, once it has the keyboard; 0 when none came. The
  // message centre may have the keyboard before its loop takes keys as commands (while its
  // panes paint for the first time, a key goes to the list, which ignores it): the key is
  // pressed again then.
  static unsigned long compose(const std::string& key) {
    unsigned long id = 0;
    for (int tries = 0; tries < 4 && !id; ++tries) {
      if (run("xdotool key " + key).status != 0) return 0;
      id = find_window("Nachricht", 3000);
    }
    return id && pump_until([&] { return focused_window() == id; }, 10000) ? id : 0;
  }
  static unsigned long new_message() { return compose("F4"); }
  // Escape on an unchanged message closes it; the message centre has the keyboard again.
  static void cancel(unsigned long composer, unsigned long main) {
    run("xdotool key Escape");
    EXPECT_TRUE(pump_until([&] { return !window_info(composer).ok && focused_window() == main; }, 10000));
  }
  static bool at(unsigned long id, int x, int y, int width, int height) {
    return pump_until([&] {
      WindowInfo i = window_info(id);
      return i.x == x && i.y == y && i.width == width && i.height == height;
    }, 5000);
  }

  std::unique_ptr<Openbox> wm_;
};

TEST_F(ComposerOnX11, F9BringsTheComposerUpFocusedAndGermanTypingReachesTheStoredMessage) {
  std::string base = demo_copy("x11");
  // A message centre large enough for the composer to stand centred on it, and no mail
  // command: nothing here is ever handed to the machine's own.
  write_file(base + "/xr.ini", "[XR]\r\nL=100\r\nT=60\r\nR=900\r\nB=660\r\nS=1\r\n[Editor]\r\nVersand=\r\n");
  std::string out = dir_.file("out.txt"), err = dir_.file("err.txt");
  Process host(environment() + host_ + " --base " + base, out, err);
  unsigned long main = find_window("Depeschenhaus", 15000);
  ASSERT_NE(main, 0u) << read_file(err);
  ASSERT_TRUE(pump_until([&] { return focused_window() == main; }, 10000));

  unsigned long composer = compose("F9");
  ASSERT_NE(composer, 0u) << "the composer came up and has the keyboard; " << read_file(err);
  EXPECT_TRUE(pump_until([&] { return position(stacking(), composer) > position(stacking(), main); }, 5000))
      << "above the message centre";
  EXPECT_GE(position(stacking(), main), 0) << "both are managed";
  EXPECT_EQ(property(composer, "WM_TRANSIENT_FOR"), "WM_TRANSIENT_FOR(WINDOW): window id # " + hex(main));
  EXPECT_NE(property(composer, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);
  EXPECT_NE(run("xprop -root _NET_ACTIVE_WINDOW").out.find(hex(composer)), std::string::npos);
  WindowInfo m = window_info(main), c = window_info(composer);
  EXPECT_LE(std::abs((m.x + m.width / 2) - (c.x + c.width / 2)), 1) << "centred across";
  EXPECT_LE(std::abs((m.y + m.height / 2) - (c.y + c.height / 2)), 1) << "centred down";

  // The caret is above the quote of the reply: what is typed opens the text.
  ASSERT_EQ(run("xdotool key --delay 20 adiaeresis odiaeresis udiaeresis Udiaeresis ssharp EuroSign "
                "dead_acute e dead_circumflex a")
                .status,
            0);
  ASSERT_EQ(run("LC_ALL=C.UTF-8 xdotool type --delay 20 ' Grüße'").status, 0);
  ASSERT_EQ(run("xdotool key alt+a").status, 0);  // "In Ausgang legen"
  std::string stored = base + "/mail/Ausgang/00000001";
  ASSERT_TRUE(pump_until([&] { return fs::exists(stored); }, 10000)) << read_file(err);
  std::string message = read_file(stored);
  size_t body = message.find("\r\n\r\n");
  ASSERT_NE(body, std::string::npos) << message;
  const std::string typed = "\xE4\xF6\xFC\xDC\xDF\x80\xE9\xE2 Gr\xFC\xDF" "e\r\n\r\nAm ";
  EXPECT_EQ(message.substr(body + 4, typed.size()), typed) << message;
  EXPECT_NE(message.find("\r\nSubject: Re: "), std::string::npos) << message;

  EXPECT_TRUE(pump_until([&] { return !window_info(composer).ok; }, 5000)) << "the composer is gone";
  EXPECT_TRUE(pump_until([&] { return focused_window() == main; }, 5000)) << "the message centre has the keyboard";
  run("xdotool key alt+x");
  EXPECT_EQ(host.wait(15000), 0) << read_file(err);
}

TEST_F(ComposerOnX11, ItsPlaceAndSizeAreKeptForTheNextMessageAndAfterARestartMaximisedToo) {
  std::string base = demo_copy("x11");
  write_file(base + "/xr.ini", "[Editor]\r\nVersand=\r\n");
  session(base, [&](unsigned long main) {
    unsigned long composer = new_message();
    ASSERT_NE(composer, 0u);
    ASSERT_EQ(run("wmctrl -i -r " + hex(composer) + " -e 0,150,120,700,500").status, 0);
    ASSERT_TRUE(at(composer, 150, 120, 700, 500)) << "the window manager moved and sized it";
    cancel(composer, main);
    composer = new_message();
    ASSERT_NE(composer, 0u);
    EXPECT_TRUE(at(composer, 150, 120, 700, 500)) << "the next message's window";
    cancel(composer, main);
  });
  session(base, [&](unsigned long main) {
    unsigned long composer = new_message();
    ASSERT_NE(composer, 0u);
    EXPECT_TRUE(at(composer, 150, 120, 700, 500)) << "after a restart";
    ASSERT_EQ(run("wmctrl -i -r " + hex(composer) + " -b add,maximized_vert,maximized_horz").status, 0);
    ASSERT_TRUE(pump_until([&] { return window_info(composer).width > 900; }));
    cancel(composer, main);
    composer = new_message();
    ASSERT_NE(composer, 0u);
    EXPECT_TRUE(pump_until([&] { return window_info(composer).width > 900; })) << "it comes up maximised";
    EXPECT_NE(property(composer, "_NET_WM_STATE").find("_NET_WM_STATE_MAXIMIZED_HORZ"), std::string::npos);
    ASSERT_EQ(run("wmctrl -i -r " + hex(composer) + " -b remove,maximized_vert,maximized_horz").status, 0);
    EXPECT_TRUE(at(composer, 150, 120, 700, 500)) << "restored to the size it had";
    cancel(composer, main);
  });
  session(base, [&](unsigned long main) {
    unsigned long composer = new_message();
    ASSERT_NE(composer, 0u);
    EXPECT_TRUE(at(composer, 150, 120, 700, 500)) << "closed restored, it opens restored";
    cancel(composer, main);
  });
}

}  // namespace
}  // namespace xrtest::x11
