// The message centre run as a second, unprivileged user on files given to a third id: a
// message or a SEQ this user may not write is never rewritten and keeps its owner; a move
// whose source may not leave its folder (a folder the user may not change, another
// user's message in a sticky folder) does nothing, however often it is asked for, and so
// does a deletion there.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mailstore/mailstore.h"
#include "mailstore/store_message.h"
#include "support/centre/store_fixture.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;
using xrtest::OtherGroup;
using xrtest::OtherUser;
using xrtest::SecondOwner;
using xrtest::SharedGroup;
using xrtest::seq_bytes;

const std::string kMessage = "Subject: s\r\nFrom: a@b\r\n\r\nbody\r\n";
const std::string kMarked = "Subject: s\r\nFrom: a@b\r\nStatus: Read\r\n\r\nbody\r\n\r\n";

struct stat stat_of(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

// An outcome the child did not expect, printed where the test's output shows it.
bool expect_outcome(const char* label, const Outcome& got, OutcomeKind kind, OutcomeReason reason) {
  if (got.kind == kind && got.reason == reason) return true;
  std::fprintf(stderr, "%s: outcome %d, reason %d (expected %d, %d)\n", label, got.kind, got.reason, kind, reason);
  return false;
}

class RightsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!xrtest::can_become_other_user()) GTEST_SKIP() << "only root may run a piece as another user";
    ::chmod(store.base().c_str(), 0755);
    ::chmod(store.root().c_str(), 0755);
  }
  xrtest::MailStore store;
  std::string from = store.folder("priv");
  std::string to = store.folder("archiv");
};

TEST_F(RightsTest, AMessageThisUserMayNotWriteIsNotMarkedAndKeepsItsOwner) {
  struct Row {
    const char* label;
    unsigned owner, group, mode;
    std::vector<unsigned> groups;
    bool marked;
  } rows[] = {
      {"another user's message, 0644", SecondOwner, SecondOwner, 0644, {}, false},
      {"another user's message, 0600", SecondOwner, SecondOwner, 0600, {}, false},
      {"another user's message, 0664, the user not in its group", SecondOwner, SharedGroup, 0664, {}, false},
      {"another user's message, 0664, the user in its group", SecondOwner, SharedGroup, 0664, {SharedGroup}, true},
      {"the user's own message, 0644", OtherUser, OtherGroup, 0644, {}, true},
      {"the user's own message, 0444", OtherUser, OtherGroup, 0444, {}, false},
  };
  ASSERT_TRUE(xrtest::give(from, SecondOwner, SecondOwner, 0777));
  for (const Row& row : rows) {
    const std::string path = store.message(from, "00000001", kMessage);
    ASSERT_TRUE(xrtest::give(path, row.owner, row.group, row.mode));
    xrtest::ChildEnd end = xrtest::run_as_other_user(
        [&] {
          MessageItem item = xrtest::item_for(path);
          // Unreadable for the user (0600): nothing to mark; else the rights decide.
          OutcomeReason reason = row.marked ? ReasonNone : row.mode == 0600 ? ReasonCannotOpen : ReasonNotWritable;
          return expect_outcome(row.label, MarkReadOutcome(&item), row.marked ? OutcomeDone : OutcomeRefused, reason);
        },
        row.groups);
    EXPECT_EQ(end, xrtest::ChildEnd::finished) << row.label;
    struct stat st = stat_of(path);
    EXPECT_EQ(xrtest::read_file(path), row.marked ? kMarked : kMessage) << row.label;
    EXPECT_EQ(st.st_mode & 07777, row.mode) << row.label;
    EXPECT_EQ(st.st_gid, row.group) << row.label;
    // Only a file the user may not write keeps its owner for sure: the marked form of a
    // group's file is the marking user's, with the group and mode that give the group its
    // rights.
    if (!row.marked) {
      EXPECT_EQ(st.st_uid, row.owner) << row.label;
    }
    EXPECT_EQ(xrtest::folder_entries(from), "00000001") << row.label << ": no temporary file is left";
  }
}

// A SEQ this user may not write is read and never written: each store takes the first
// free number from its number on.
TEST_F(RightsTest, ASeqThisUserMayNotWriteIsNeverWrittenAndTheNextFreeNumberIsTaken) {
  struct Row {
    const char* label;
    unsigned owner, mode;
    bool written;
  } rows[] = {
      {"another user's SEQ", SecondOwner, 0644, false},
      {"the user's own read-only SEQ", OtherUser, 0444, false},
      {"the user's own SEQ", OtherUser, 0644, true},
  };
  const std::string source = store.message(from, "00000001", kMessage);
  for (const Row& row : rows) {
    fs::remove_all(to);
    store.folder("archiv");
    ASSERT_TRUE(xrtest::give(to, SecondOwner, SecondOwner, 0777));
    xrtest::write_file(to + "SEQ", seq_bytes(7));
    ASSERT_TRUE(xrtest::give(to + "SEQ", row.owner, row.owner == OtherUser ? OtherGroup : SecondOwner, row.mode));
    const ino_t inode = stat_of(to + "SEQ").st_ino;
    xrtest::ChildEnd end = xrtest::run_as_other_user([&] {
      return StoreMessage(source.c_str(), to.c_str(), FALSE).kind == OutcomeDone &&
             StoreMessage(source.c_str(), to.c_str(), FALSE).kind == OutcomeDone;
    });
    EXPECT_EQ(end, xrtest::ChildEnd::finished) << row.label;
    EXPECT_EQ(xrtest::folder_entries(to), "00000007 00000008 SEQ") << row.label;
    EXPECT_EQ(xrtest::read_file(to + "SEQ"), seq_bytes(row.written ? 9 : 7)) << row.label;
    if (!row.written) {
      EXPECT_EQ(stat_of(to + "SEQ").st_ino, inode) << row.label << ": the same file";
      EXPECT_EQ(stat_of(to + "SEQ").st_uid, row.owner) << row.label;
    }
  }
}

// F6 pressed three times on a message that may not leave its folder: nothing is written
// anywhere, the message stays where it was; a deletion there does nothing either.
TEST_F(RightsTest, AMoveOrDeletionWhoseSourceMayNotLeaveItsFolderDoesNothing) {
  struct Row {
    const char* label;
    unsigned folderOwner, folderMode, messageOwner;
    bool removable;
  } rows[] = {
      {"a folder this user may not change", SecondOwner, 0555, OtherUser, false},
      {"the user's own folder, made unchangeable", OtherUser, 0555, OtherUser, false},
      {"another user's message in a sticky folder", SecondOwner, 01777, SecondOwner, false},
      {"the user's message in a sticky folder", SecondOwner, 01777, OtherUser, true},
      {"a folder everyone may change", SecondOwner, 0777, SecondOwner, true},
  };
  for (bool deleting : {false, true}) {
    for (const Row& row : rows) {
      const std::string label = std::string(row.label) + (deleting ? ", deleting" : ", moving");
      ::chmod(from.c_str(), 0755);
      fs::remove_all(from);
      fs::remove_all(to);
      store.folder("priv");
      store.folder("archiv");
      ASSERT_TRUE(xrtest::give(to, SecondOwner, SecondOwner, 0777));
      const std::string source = store.message(from, "00000003", kMessage);
      ASSERT_TRUE(xrtest::give(source, row.messageOwner, row.messageOwner == OtherUser ? OtherGroup : SecondOwner, 0644));
      ASSERT_TRUE(xrtest::give(from, row.folderOwner, row.folderOwner == OtherUser ? OtherGroup : SecondOwner,
                               row.folderMode));
      xrtest::ChildEnd end = xrtest::run_as_other_user([&] {
        OutcomeKind kind = row.removable ? OutcomeDone : OutcomeRefused;
        OutcomeReason reason = row.removable ? ReasonNone : ReasonNotRemovable;
        if (deleting) return expect_outcome(label.c_str(), DeleteMessageFile(source.c_str()), kind, reason);
        if (row.removable) return expect_outcome(label.c_str(), StoreMessage(source.c_str(), to.c_str(), TRUE), kind, reason);
        bool ok = true;
        for (int press = 0; press < 3; ++press)
          ok = expect_outcome(label.c_str(), StoreMessage(source.c_str(), to.c_str(), TRUE), kind, reason) && ok;
        return ok;
      });
      EXPECT_EQ(end, xrtest::ChildEnd::finished) << label;
      EXPECT_EQ(xrtest::file_exists(source), !row.removable) << label;
      if (!row.removable) {
        EXPECT_EQ(xrtest::read_file(source), kMessage) << label;
      }
      EXPECT_EQ(xrtest::folder_entries(to), row.removable && !deleting ? "00000001 SEQ" : "") << label;
    }
  }
}

}  // namespace
