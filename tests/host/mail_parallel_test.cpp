// Many deliveries at once into one folder while two sessions move messages out of it, as
// the message centre moves them: every message ends up exactly once, whole, and no two
// deliveries ever share a number.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_program.h"
#include "mailstore/store_message.h"
#include "support/child_process.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;

// Tells messages from the SEQ file and from anything else a delivery may put into the folder. An
// empty name is no number.
bool is_number(const std::string& name) {
  return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

// A session: moves every numbered message it finds into `target` until `stop` exists
// and the folder holds none.
bool move_out(const std::string& folder, const std::string& target, const std::string& stop) {
  for (;;) {
    // Read before the folder is listed. The other way round, a message stored between the listing
    // and the check would be left behind.
    bool stopping = fs::exists(stop);
    bool found = false;
    // With an error code, a folder that cannot be opened gives an empty round instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
      std::string name = e.path().filename().string();
      if (!is_number(name)) continue;
      // Set before the move and whatever comes of it: the other session may have taken the file
      // first, so another round looks again.
      found = true;
      StoreMessage(e.path().c_str(), target.c_str(), TRUE);
    }
    if (stopping && !found) return true;
    ::usleep(2000);
  }
}

// Returns without waiting, so that the deliveries overlap; the caller must wait for each pid. The
// child leaves with _exit, which does not flush buffers copied from the test, and 126 or 127 then
// counts as a failed delivery.
pid_t deliver(const std::string& base, const std::string& input, const std::string& err) {
  std::string program = xrtest::built("xr-host");
  pid_t child = ::fork();
  if (child == 0) {
    if (!std::freopen(input.c_str(), "r", stdin) || !std::freopen(err.c_str(), "w", stderr)) ::_exit(126);
    ::execl(program.c_str(), program.c_str(), "--base", base.c_str(), "--deliver", "Eingang", nullptr);
    ::_exit(127);
  }
  return child;
}

TEST(ParallelDeliveries, EveryMessageOnceAndWhole) {
  constexpr int Deliveries = 60;
  xrtest::TempDir dir;
  std::string base = dir.path() + "base";
  std::string folder = dir.folder("base/mail/Eingang");
  std::string out1 = dir.folder("base/mail/Archiv"), out2 = dir.folder("base/mail/Ablage");
  std::string stop = dir.file("stop");
  int session1 = xrtest::start_child([&] { return move_out(folder, out1, stop); });
  int session2 = xrtest::start_child([&] { return move_out(folder, out2, stop); });

  std::map<std::string, int> expected;  // stored text -> how often it was found
  std::vector<pid_t> runs;
  for (int i = 0; i < Deliveries; ++i) {
    // Number, length (1000 to 6723 bytes) and letter vary, so a cut or mixed text matches no key.
    // The line ends are CR LF already, so a delivery has none to change.
    std::string text = "Subject: Nummer " + std::to_string(i) + "\r\n\r\n" + std::string(1000 + 97 * i, 'a' + i % 26) + "\r\n";
    std::string input = dir.file("in" + std::to_string(i));
    xrtest::write_file(input, text);
    expected[text] = 0;
    runs.push_back(deliver(base, input, dir.file("err" + std::to_string(i))));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    int status = -1;
    ASSERT_EQ(::waitpid(runs[i], &status, 0), runs[i]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "delivery " << i << ": " << xrtest::read_file(dir.file("err" + std::to_string(i)));
  }
  // Written only when all deliveries have ended, so the sessions can empty the folder and stop.
  xrtest::write_file(stop, "");
  EXPECT_EQ(xrtest::wait_child(session1), xrtest::ChildEnd::finished);
  EXPECT_EQ(xrtest::wait_child(session2), xrtest::ChildEnd::finished);

  for (const std::string& place : {folder, out1, out2}) {
    for (const auto& e : fs::directory_iterator(place)) {
      std::string name = e.path().filename().string();
      if (name == "SEQ") continue;
      // With SEQ passed over, a name that is no number would be a remnant of a delivery or a move.
      ASSERT_TRUE(is_number(name)) << place << name << ": a file left behind";
      std::string text = xrtest::read_file(e.path());
      ASSERT_TRUE(expected.count(text)) << place << name << " holds no delivered message whole";
      ++expected[text];
    }
  }
  // 0 means lost, for instance overwritten under a shared number; 2 means stored or moved twice.
  for (const auto& [text, found] : expected) EXPECT_EQ(found, 1) << text.substr(0, 20);
}

}  // namespace
