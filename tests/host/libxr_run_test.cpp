// Whole runs of xr-host against the real message centre, when libxr.so has been built:
// it opens on a working copy of the demo store, plays the script, passes Alt+X on to the
// host, closes on the headless display and leaves its effects in the working copy only.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "host_program.h"

namespace {

namespace fs = std::filesystem;
using xrtest::built;
using xrtest::read_file;
using xrtest::RunResult;

class RealMessageCentre : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(built("libxr.so"))) GTEST_SKIP() << "libxr.so has not been built";
    host.use_build_folder();
  }

  std::string working_copy(const std::string& name) const { return host.data_home() + "depeschenhaus/" + name; }

  xrtest::HostProgram host;
};

TEST_F(RealMessageCentre, OpensTheDemoStoreAndClosesAfterTheScript) {
  const std::string shown = "mail/Eingang/00000002";  // the inbox's first unread message
  std::string repository = read_file(std::string(XR_SOURCE_DIR) + "/demo/" + shown);
  RunResult r = host.run({"--headless", "--keys", "shot:" + host.file("open.png") + " Alt+X", "--screenshot",
                          host.file("closing.png")});
  ASSERT_FALSE(r.timed_out);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(xrtest::lines_starting(r.out, "host: "), std::vector<std::string>{"host: command 278"});
  // The first opening has no settings file, so the window has its default rectangle.
  EXPECT_EQ(xrtest::png_size(host.file("open.png")), std::make_pair(480, 380));
  EXPECT_EQ(xrtest::png_size(host.file("closing.png")), std::make_pair(480, 380));
  EXPECT_NE(read_file(working_copy("xr.ini")).find("[XR]"), std::string::npos);
  EXPECT_NE(read_file(working_copy(shown)).find("\r\nStatus: Read\r\n\r\n"), std::string::npos);
  EXPECT_EQ(read_file(std::string(XR_SOURCE_DIR) + "/demo/" + shown), repository);
}

TEST_F(RealMessageCentre, ANewMessageIsHandedToTheSampleComposer) {
  RunResult r = host.run({"--headless", "--composer", "libsample_composer.so", "--keys", "F4"});
  ASSERT_FALSE(r.timed_out);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string settings = read_file(working_copy("xr.ini"));
  EXPECT_NE(settings.find("[M]"), std::string::npos) << settings;
}

}  // namespace
