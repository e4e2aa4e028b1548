// Real file modes, owners and links: a marked, copied or moved message keeps its mode (and
// a marked one its owner and group); a read-only message is not rewritten; a link is never
// replaced by a copy and nothing is written through one; a SEQ that is no regular file is
// never written.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "mailstore/mailstore.h"
#include "mailstore/store_message.h"
#include "platform/testing.h"
#include "support/centre/store_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace faults = platform::testing;
using xrtest::mode_of;
using xrtest::seq_bytes;

// The tests put messages with real modes, owners and links into two folders, mark them with
// MarkRead or copy and move them with StoreMessage, whose last argument is TRUE for a move, and
// then examine the files themselves. A move across file systems is brought about by making a
// rename fail with ERROR_NOT_SAME_DEVICE. That fault and the umask are state outside the fixture's
// folders, so both are put back after use.
const std::string kMessage = "Subject: s\r\nFrom: a@b\r\n\r\nbody\r\n";
// Marking adds the Status line at the end of the header and one more line end after the body.
const std::string kMarked = "Subject: s\r\nFrom: a@b\r\nStatus: Read\r\n\r\nbody\r\n\r\n";

// Uses lstat, so a link is described itself and not the file it points to. If the call fails the
// result stays zeroed.
struct stat stat_of(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

// The process's umask for as long as the object lives.
class Umask {
 public:
  // umask sets the new mask and returns the previous one, which the destructor puts back, also
  // when a failed assertion leaves the scope early.
  explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
  ~Umask() { ::umask(m_old); }

 private:
  mode_t m_old;
};

class ModesTest : public testing::Test {
 protected:
  void SetUp() override { faults::clear_write_faults(); }
  void TearDown() override { faults::clear_write_faults(); }

  // Must stay ahead of from and to, whose initializers call it.
  xrtest::MailStore store;
  std::string from = store.folder("priv");
  std::string to = store.folder("archiv");

  // The mode is set by chmod after writing because chmod, unlike the creation of a file, is not
  // subject to the umask.
  std::string message(mode_t mode, const char* name = "00000001") {
    std::string path = store.message(from, name, kMessage);
    ::chmod(path.c_str(), mode);
    return path;
  }
};

TEST_F(ModesTest, MarkingCopyingAndMovingKeepTheMode) {
  // The pairs are chosen so that a newly created file would get the wrong mode by itself: under
  // mask 077 a 0644 message would shrink to 0600, and under 022 a file created with 0666 would
  // become 0644 where 0600 is wanted.
  struct Row {
    mode_t mode, mask;
  } rows[] = {{0600, 022}, {0640, 022}, {0644, 022}, {0600, 077}, {0644, 077}, {0640, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE("mode " + std::to_string(row.mode) + " umask " + std::to_string(row.mask));
    Umask mask(row.mask);
    fs::remove_all(to);
    store.folder("archiv");
    std::string path = message(row.mode);
    MessageItem item = xrtest::item_for(path);
    EXPECT_EQ(MarkRead(&item), 1);
    EXPECT_EQ(xrtest::read_file(path), kMarked);
    EXPECT_EQ(mode_of(path), row.mode) << "marked";

    EXPECT_EQ(StoreMessage(path.c_str(), to.c_str(), FALSE).kind, OutcomeDone);
    EXPECT_EQ(mode_of(to + "00000001"), row.mode) << "copied";
    // The original still holds 00000001 in this folder, so the message coming back becomes
    // 00000002.
    EXPECT_EQ(StoreMessage((to + "00000001").c_str(), from.c_str(), TRUE).kind, OutcomeDone);
    EXPECT_EQ(mode_of(from + "00000002"), row.mode) << "moved within the file system";
    // With the rename refused, the move has to write a new file in the target and remove the
    // source, so the mode must be carried over explicitly. The new name is 00000002 although
    // 00000001 has left the folder, as numbers given out are not used again.
    faults::fail_file_step(faults::FileStep::rename, 1, ERROR_NOT_SAME_DEVICE);
    EXPECT_EQ(StoreMessage((from + "00000002").c_str(), to.c_str(), TRUE).kind, OutcomeDone);
    faults::clear_write_faults();
    EXPECT_EQ(mode_of(to + "00000002"), row.mode) << "moved across file systems";
    EXPECT_EQ(xrtest::read_file(to + "00000002"), kMarked);
    fs::remove_all(from);
    store.folder("priv");
  }
}

TEST_F(ModesTest, AReadOnlyMessageIsNotRewritten) {
  // 0464 lets the group write but not the owner, and that is not enough for the message to be
  // rewritten.
  for (mode_t mode : {0444, 0400, 0464}) {
    std::string path = message(mode);
    MessageItem item = xrtest::item_for(path);
    struct stat before = stat_of(path);
    EXPECT_EQ(MarkRead(&item), 0) << mode;
    struct stat after = stat_of(path);
    EXPECT_EQ(xrtest::read_file(path), kMessage) << mode;
    // Equal bytes would not show that the file was replaced by a copy of itself; the inode number
    // does.
    EXPECT_EQ(after.st_ino, before.st_ino) << mode << ": the same file";
    EXPECT_EQ(mode_of(path), mode);
    EXPECT_EQ(xrtest::folder_entries(from), "00000001") << mode;
  }
}

TEST_F(ModesTest, MarkingKeepsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  std::string path = message(0640);
  ASSERT_EQ(::chown(path.c_str(), 65534, 8), 0);  // nobody, and the group "mail" of Debian
  MessageItem item = xrtest::item_for(path);
  EXPECT_EQ(MarkRead(&item), 1);
  struct stat st = stat_of(path);
  EXPECT_EQ(xrtest::read_file(path), kMarked);
  // A replacement file created by root would belong to root, so the owner and group must have been
  // transferred to it.
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 8u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

class LinksTest : public ModesTest {
 protected:
  std::string outside = store.base() + "outside";  // beside the mail root, not in it
};

// A message that is a link is left as it is, also when it points into the store; a file
// with two names is marked under neither.
TEST_F(LinksTest, LinkedMessagesAreNotMarked) {
  struct Row {
    const char* label;
    void (*make)(const std::string& path, const std::string& target);
  } rows[] = {
      {"symbolic link", [](const std::string& p, const std::string& t) { fs::create_symlink(t, p); }},
      {"dangling link", [](const std::string& p, const std::string& t) { fs::create_symlink(t + ".gone", p); }},
      {"hard link", [](const std::string& p, const std::string& t) { fs::create_hard_link(t, p); }},
  };
  for (const Row& row : rows) {
    // Written before the link is made, since a hard link needs an existing target. The dangling
    // link points to a name beside it that is not created.
    xrtest::write_file(outside, kMessage);
    std::string path = from + "00000001";
    row.make(path, outside);
    struct stat before = stat_of(path);
    MessageItem item = xrtest::item_for(path);
    EXPECT_EQ(MarkRead(&item), 0) << row.label;
    EXPECT_EQ(xrtest::read_file(outside), kMessage) << row.label;
    // For a symbolic link this is the link's own inode, for a hard link the one shared by both
    // names. Putting a rewritten file in its place would change it in either case.
    EXPECT_EQ(stat_of(path).st_ino, before.st_ino) << row.label << ": the same entry";
    EXPECT_EQ(fs::is_symlink(path), S_ISLNK(before.st_mode)) << row.label;
    EXPECT_EQ(xrtest::folder_entries(from), "00000001") << row.label;
    // Removes the entry and not what it points to; the next row could not create its link while
    // the name is taken.
    fs::remove(path);
    fs::remove(outside);
  }
}

TEST_F(LinksTest, ALinkedMessageIsCopiedAsItsTextAndMovedAsALink) {
  xrtest::write_file(outside, kMessage);
  std::string path = from + "00000001";
  fs::create_symlink(outside, path);
  // Copying reads through the link and creates a regular file with the text. The move below takes
  // the link itself, which keeps its target, and leaves the file outside alone.
  EXPECT_EQ(StoreMessage(path.c_str(), to.c_str(), FALSE).kind, OutcomeDone);
  EXPECT_FALSE(fs::is_symlink(to + "00000001"));
  EXPECT_EQ(xrtest::read_file(to + "00000001"), kMessage);
  EXPECT_EQ(StoreMessage(path.c_str(), to.c_str(), TRUE).kind, OutcomeDone);
  EXPECT_TRUE(fs::is_symlink(to + "00000002"));
  EXPECT_EQ(fs::read_symlink(to + "00000002"), outside);
  EXPECT_EQ(xrtest::read_file(outside), kMessage);
}

// A SEQ that is no regular file counts as 1, is left as it is, and the message takes the
// first free number.
TEST_F(LinksTest, ASeqThatIsNoFileIsNeverWritten) {
  struct Row {
    const char* label;
    void (*make)(const std::string& seq, const std::string& outside);
  } rows[] = {
      {"a link to a file outside the store",
       [](const std::string& s, const std::string& o) { fs::create_symlink(o, s); }},
      {"a dangling link", [](const std::string& s, const std::string& o) { fs::create_symlink(o + ".gone", s); }},
      {"a folder", [](const std::string& s, const std::string&) { fs::create_directory(s); }},
      {"a FIFO", [](const std::string& s, const std::string&) { ::mkfifo(s.c_str(), 0644); }},
  };
  for (const Row& row : rows) {
    fs::remove_all(to);
    store.folder("archiv");
    // A store that followed the link would find a count of 500 here. The expected name 00000002
    // shows that it was not used: counting starts at 1, which the older message holds, so 2 is the
    // first free number.
    xrtest::write_file(outside, seq_bytes(500));
    xrtest::write_file(to + "00000001", "an older message");
    row.make(to + "SEQ", outside);
    // lstat does not open the entry, which matters for the FIFO: opening one for reading waits
    // until there is a writer.
    struct stat before = stat_of(to + "SEQ");
    // The source is called 00000009 so that the target's name can only come from the target
    // folder.
    std::string source = message(0600, "00000009");
    EXPECT_EQ(StoreMessage(source.c_str(), to.c_str(), TRUE).kind, OutcomeDone) << row.label;
    EXPECT_EQ(xrtest::read_file(to + "00000002"), kMessage) << row.label;
    EXPECT_EQ(xrtest::read_file(to + "00000001"), "an older message") << row.label;
    EXPECT_EQ(xrtest::read_file(outside), seq_bytes(500)) << row.label << ": nothing written through";
    struct stat after = stat_of(to + "SEQ");
    EXPECT_EQ(after.st_ino, before.st_ino) << row.label;
    // The mode includes the file type, so a link, folder or FIFO turned into a regular file would
    // show here.
    EXPECT_EQ(after.st_mode, before.st_mode) << row.label;
    EXPECT_EQ(xrtest::folder_entries(to), "00000001 00000002 SEQ") << row.label;
  }
}

}  // namespace
