// The message centre on a desktop, as a person uses it every day: under the window
// managers from Debian (openbox, fluxbox, icewm, xfwm4) and on a server without a manager.
// Keys reach it from the start without a click and again after another program had the
// keyboard; the host's window is never shown and never takes the focus; xr-host ends as
// its window goes.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "host_fixture.h"

namespace xrtest::x11 {
namespace {

// No manager, or one of them.
using Manager = std::optional<Wm>;

class OnDesktop : public MessageCentreOnX11, public ::testing::WithParamInterface<Manager> {
 protected:
  void SetUp() override {
    MessageCentreOnX11::SetUp();
    if (IsSkipped()) return;
    if (managed()) {
      wm_ = std::make_unique<DesktopManager>(*GetParam());
      ASSERT_TRUE(wm_->running()) << wm_name(*GetParam()) << " did not start (scripts/deps installs it)";
    }
  }

  bool managed() const { return GetParam().has_value(); }

  // Another client takes the keyboard: through the manager as a pager asks, or directly.
  void focus_other(unsigned long id) {
    run(std::string("xdotool ") + (managed() ? "windowactivate" : "windowfocus") + " --sync " + hex(id));
  }

  // The user comes back: Alt+Tab, the manager's own key; without a manager another
  // client hands the focus back.
  void come_back(unsigned long id) {
    run(managed() ? "xdotool key alt+Tab" : "xdotool windowfocus --sync " + hex(id));
  }

  // Delete asks, Enter confirms: typed through the server to whatever has the focus.
  static bool delete_with_keys() {
    if (run("xdotool key Delete").status != 0) return false;
    if (!find_window("Best\xC3\xA4tigung", 10000)) return false;
    return run("xdotool key Return").status == 0;
  }

  std::unique_ptr<DesktopManager> wm_;
};

// What the user waits for after closing depends on the disk, not on the manager: measured
// without one and under one.
class ClosingOnDesktop : public OnDesktop {};

std::string manager_label(const ::testing::TestParamInfo<Manager>& info) {
  return info.param ? wm_name(*info.param) : "NoManager";
}

TEST_P(OnDesktop, KeysReachTheMessageCentreWithoutAClick) {
  std::string pristine = demo_copy("pristine"), once = demo_copy("once"), twice = demo_copy("twice");
  ASSERT_EQ(headless(host_, once, "Delete Enter"), 0);
  ASSERT_EQ(headless(host_, twice, "Delete Enter Delete Enter"), 0);
  ASSERT_NE(message_files(once), message_files(pristine)) << "the keys delete a message";

  std::string base = demo_copy("x11");
  std::string out = dir_.file("out.txt"), err = dir_.file("err.txt");
  Process run_host(environment() + host_ + " --base " + base, out, err);
  unsigned long main = find_window("Depeschenhaus", 15000);
  ASSERT_NE(main, 0u) << read_file(err);
  // The host's window exists for the message centre's commands but is never shown: the
  // user sees the message centre alone, on the screen and in the manager's window list.
  unsigned long host = find_window("xr-host", 0);
  EXPECT_EQ(run("xdotool search --onlyvisible --name '^xr-host$'").out, "") << "the host's window is shown";
  if (managed()) {
    Output listed = run("wmctrl -l");
    EXPECT_NE(listed.out.find("Depeschenhaus"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.find("xr-host"), std::string::npos) << "the manager lists the host's window:\n" << listed.out;
  }
  bool host_focused = false;
  auto focus_is = [&](unsigned long id) {
    unsigned long f = focused_window();
    host_focused = host_focused || (host && f == host);
    return f == id;
  };
  ASSERT_TRUE(pump_until([&] { return focus_is(main); }, 10000)) << "the message centre has the keyboard";
  pump_until([&] { return !focus_is(main); }, 500);
  EXPECT_FALSE(host_focused) << "the host's window never takes the focus";

  ASSERT_TRUE(delete_with_keys());
  EXPECT_TRUE(pump_until([&] { return message_files(base) == message_files(once); }, 10000))
      << "Delete and Enter reached the message centre";

  {
    ForeignWindow other(600, 400, 150, 100);
    ASSERT_NE(other.id(), 0u);
    focus_other(other.id());
    ASSERT_TRUE(pump_until([&] { return focus_is(other.id()); }, 10000));
    come_back(main);
    EXPECT_TRUE(pump_until([&] { return focus_is(main); }, 10000)) << "back in the message centre";
    ASSERT_TRUE(delete_with_keys());
    EXPECT_TRUE(pump_until([&] { return message_files(base) == message_files(twice); }, 10000))
        << "the keys still reach the message centre";
  }
  EXPECT_FALSE(host_focused);
  run("xdotool key alt+x");
  EXPECT_EQ(run_host.wait(15000), 0) << read_file(err);
}

// What the user waits for after closing: the settings are written and the process has
// ended when the window leaves the screen. Once with the disk as it is, once with every
// flush of a file taking 40 ms (strace delays them), as on a slow or busy disk; closing
// saves eight values, and flushing for each of them held xr-host for 16 flushes.
TEST_P(ClosingOnDesktop, XrHostEndsWithin100MsOfItsWindowGoing) {
  constexpr long kFlush = 40;
  for (bool slow_disk : {false, true}) {
    if (slow_disk && run("strace -f -qq -o /dev/null true").status != 0)
      GTEST_SKIP() << "strace cannot trace here (not installed - scripts/deps installs it - or tracing is not "
                      "allowed), so the slow disk is left out";
    std::string base = demo_copy(slow_disk ? "slow" : "fast");
    std::string out = dir_.file("out.txt"), err = dir_.file("err.txt");
    std::string slowly = slow_disk ? "strace -f -qq --seccomp-bpf -o /dev/null -e trace=fsync,fdatasync "
                                     "-e inject=fsync,fdatasync:delay_enter=" +
                                         std::to_string(kFlush * 1000) + " "
                                   : "";
    // A sanitizer's leak check at the exit is no part of what a user waits for (and it
    // cannot run under strace); leaks are looked for in the other runs.
    const std::string no_leak_check = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ";
    Process run_host(environment() + no_leak_check + slowly + host_ + " --base " + base, out, err);
    unsigned long main = find_window("Depeschenhaus", 15000);
    ASSERT_NE(main, 0u) << read_file(err);
    ASSERT_TRUE(pump_until([&] { return focused_window() == main; }, 10000));
    pump_for(200);
    Output watch = run(std::string(XR_BIN_DIR "/x11_probe watch-close ") + hex(main) + " " +
                           std::to_string(run_host.pid()),
                       30);
    ASSERT_EQ(watch.status, 0) << watch.out;
    long gone = -1, ended = -1;
    ASSERT_EQ(std::sscanf(watch.out.c_str(), "gone %ld ended %ld", &gone, &ended), 2) << watch.out;
    const char* disk = slow_disk ? "slow disk: " : "";
    EXPECT_LE(ended, 100) << disk << "xr-host lived on " << ended << " ms after its window had gone";
    if (slow_disk) {
      EXPECT_LT(gone + ended, 8 * kFlush) << "closing took " << gone + ended << " ms: a flush for every value saved";
    }
    EXPECT_EQ(run_host.wait(15000), 0) << read_file(err);
    EXPECT_NE(read_file(base + "/xr.ini").find("S=1"), std::string::npos) << disk << "closing saved the placement";
  }
}

INSTANTIATE_TEST_SUITE_P(Managers, OnDesktop,
                         ::testing::Values(Manager{}, Manager{Wm::openbox}, Manager{Wm::xfwm4}, Manager{Wm::fluxbox},
                                           Manager{Wm::icewm}),
                         manager_label);
INSTANTIATE_TEST_SUITE_P(Managers, ClosingOnDesktop, ::testing::Values(Manager{}, Manager{Wm::openbox}),
                         manager_label);

}  // namespace
}  // namespace xrtest::x11
