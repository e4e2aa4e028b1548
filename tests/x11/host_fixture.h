// xr-host under test on the X server: copies of xr-host and of the demo store in a folder
// of the test's own, headless runs of the same keys as references, the read marks and
// message files on disk, and the comparison of an X window with a headless picture.
#pragma once

#include <set>
#include <string>

#include "support/fixtures.h"
#include "x11_harness.h"

namespace xrtest::x11 {

class HostOnX11 : public ::testing::Test {
 protected:
  // A copy of xr-host with `library` beside it as libxr.so.
  std::string install(const std::string& library);
  // A working copy of the demo store.
  std::string demo_copy(const std::string& name);
  std::string environment() const { return "env XDG_DATA_HOME=" + dir_.path() + "data "; }
  // A headless run of `host` with a key script; the status, and the output in `said`.
  int headless(const std::string& host, const std::string& base, const std::string& keys,
               std::string* said = nullptr);
  // Waits until the X window shows the client part of the headless picture (the whole
  // window: frame 4, caption 19) at `scale`; the pixels still unlike it then.
  int unlike_headless(unsigned long id, const Picture& headless, int scale = 1);
  // The window may be gone before xdotool sends the releases of Alt+x; it then fails and
  // leaves Alt held in the server, which would reach the next test.
  static void end_with_alt_x(unsigned long id);

  TempDir dir_;
};

// The real message centre: skipped until libxr.so is built.
class MessageCentreOnX11 : public HostOnX11 {
 protected:
  void SetUp() override;
  const std::string host_ = XR_BIN_DIR "/xr-host";
};

// The message files of a store (mail/FOLDER/NNNNNNNN), by path below the base: all of
// them, and those that carry the read mark.
std::set<std::string> message_files(const std::string& base);
std::set<std::string> read_messages(const std::string& base);

}  // namespace xrtest::x11
