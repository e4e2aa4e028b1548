// Other programs at work on the store: one that changes, replaces, deletes or moves a
// message while it is being marked (held at the flush of the marked copy, just before the
// message would be replaced), one that follows the locking convention, and two sessions
// moving messages out of one folder at once.
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "mailstore/mailstore.h"
#include "mailstore/store_message.h"
#include "mailstore/temp_file.h"
#include "platform/testing.h"
#include "support/centre/store_fixture.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;
namespace faults = platform::testing;

const std::string kMessage = "Subject: s\r\nFrom: a@b\r\n\r\nbody\r\n";

class OtherProgramTest : public testing::Test {
 protected:
  void SetUp() override { faults::clear_write_faults(); }
  void TearDown() override { faults::clear_write_faults(); }

  xrtest::MailStore store;
  std::string folder = store.folder("priv");
  std::string elsewhere = store.folder("other");
  std::string path = store.message(folder, "00000001", std::string(kMessage) + std::string(100000, 'x') + "\r\n");
};

// What the other program does, with POSIX calls of its own, and what must be found after.
TEST_F(OtherProgramTest, AChangeDuringMarkingStandsAndNothingComesBack) {
  const std::string original = xrtest::read_file(path);
  struct Row {
    const char* label;
    std::function<void(const std::string& path, const std::string& elsewhere)> act;
    std::string expected;  // the message file afterwards; "-" when it must be gone
    std::string moved;     // the file in the other folder afterwards; "-" when none
  } rows[] = {
      {"appends a line",
       [](const std::string& p, const std::string&) {
         FILE* f = std::fopen(p.c_str(), "ab");
         std::fputs("appended\r\n", f);
         std::fclose(f);
       },
       original + "appended\r\n", "-"},
      {"replaces it",
       [](const std::string& p, const std::string&) {
         xrtest::write_file(p + ".new", "Subject: new\r\n\r\nnew text\r\n");
         std::rename((p + ".new").c_str(), p.c_str());
       },
       "Subject: new\r\n\r\nnew text\r\n", "-"},
      {"deletes it", [](const std::string& p, const std::string&) { std::remove(p.c_str()); }, "-", "-"},
      {"moves it away",
       [](const std::string& p, const std::string& e) { std::rename(p.c_str(), (e + "00000001").c_str()); }, "-",
       original},
      {"adds a second name",
       [](const std::string& p, const std::string& e) { ::link(p.c_str(), (e + "00000001").c_str()); }, original,
       original},
  };
  for (const Row& row : rows) {
    xrtest::write_file(path, original);
    fs::remove_all(elsewhere);
    store.folder("other");
    faults::clear_write_faults();
    faults::on_file_step(faults::FileStep::flush, 1, [&] { row.act(path, elsewhere); });
    MessageItem item = xrtest::item_for(path);
    EXPECT_EQ(MarkRead(&item), 0) << row.label;
    EXPECT_EQ(xrtest::file_exists(path), row.expected != "-") << row.label;
    if (row.expected != "-") {
      EXPECT_EQ(xrtest::read_file(path), row.expected) << row.label;
    }
    if (row.moved != "-") {
      EXPECT_EQ(xrtest::read_file(elsewhere + "00000001"), row.moved) << row.label;
    }
    std::string left = xrtest::folder_entries(folder);
    EXPECT_EQ(left, row.expected == "-" ? "" : "00000001") << row.label << ": no temporary file is left";
    fs::remove(path);
  }
}

// A program that takes the lock as the README asks: its lock keeps the message centre
// out, and the message centre's lock keeps it out.
TEST_F(OtherProgramTest, TheLockKeepsTwoProgramsApart) {
  const std::string original = xrtest::read_file(path);
  int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  MessageItem item = xrtest::item_for(path);
  EXPECT_EQ(MarkRead(&item), 0) << "marked at the next showing";
  EXPECT_NE(StoreMessage(path.c_str(), elsewhere.c_str(), TRUE).kind, OutcomeDone);
  EXPECT_NE(DeleteMessageFile(path.c_str()).kind, OutcomeDone);
  EXPECT_EQ(xrtest::read_file(path), original);
  EXPECT_EQ(xrtest::folder_entries(elsewhere), "");
  ::close(fd);

  int otherLock = 0;
  faults::on_file_step(faults::FileStep::flush, 1, [&] {
    int probe = ::open(path.c_str(), O_RDONLY);
    otherLock = ::flock(probe, LOCK_EX | LOCK_NB) == 0 ? 1 : -1;
    ::close(probe);
  });
  EXPECT_EQ(MarkRead(&item), 1);
  EXPECT_EQ(otherLock, -1) << "the message centre held the lock while marking";
}

TEST_F(OtherProgramTest, TwoSessionsMovingOutOfOneFolderLoseAndDamageNothing) {
  std::map<std::string, std::string> messages;  // content -> its first name
  fs::remove(path);
  for (int i = 1; i <= 120; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%08d", i);
    std::string text = "Subject: message " + std::to_string(i) + "\r\n\r\n" + std::string(i * 37, 'b') + "\r\n";
    store.message(folder, name, text);
    messages[text] = name;
  }
  const std::string out = store.folder("out");
  const std::string go = store.base() + "go";
  auto session = [&](const std::string& target) {
    return [&, target] {
      while (!xrtest::file_exists(go)) ::usleep(100);
      for (const auto& [text, name] : messages) StoreMessage((folder + name).c_str(), target.c_str(), TRUE);
      return true;
    };
  };
  // Both sessions take the messages in the same order into the same folder, so they meet
  // on every source file and on the target folder's numbers.
  int first = xrtest::start_child(session(out));
  int second = xrtest::start_child(session(out));
  xrtest::write_file(go, "");
  EXPECT_EQ(xrtest::wait_child(first), xrtest::ChildEnd::finished);
  EXPECT_EQ(xrtest::wait_child(second), xrtest::ChildEnd::finished);

  std::map<std::string, int> found;
  size_t moved = 0;
  for (const std::string& dir : {folder, out}) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::string name = entry.path().filename().string();
      EXPECT_FALSE(IsTempFileName(name.c_str())) << dir << name;
      if (name == "SEQ") continue;
      ++found[xrtest::read_file(entry.path().string())];
      if (dir == out) ++moved;
    }
  }
  for (const auto& [text, name] : messages) EXPECT_EQ(found[text], 1) << name << " exactly once, whole";
  EXPECT_EQ(found.size(), messages.size()) << "no other file";
  EXPECT_GT(moved, 0u);
}

}  // namespace
