// StoreMessage: the name a stored message gets, numbers that are taken, the SEQ file
// afterwards, and the rule that a failed copy changes nothing and a move deletes its
// source only after a complete copy.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mailstore/store_message.h"
#include "platform/testing.h"
#include "support/centre/store_fixture.h"

namespace {

using namespace std::string_literals;
namespace faults = platform::testing;

// The result is the four bytes of `n` as they lie in memory, so SEQ is expected in the machine's
// own byte order. The explicit length 4 matters: 17 holds zero bytes, and a string built from the
// pointer alone would stop at the first of them.
std::string seq_bytes(int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }

class StoreMessageTest : public testing::Test {
 protected:
  // Injected faults live outside the fixture object, so they are cleared on both sides of a test.
  // A test that ends early on a failed assertion would otherwise hand its fault to the next one.
  void SetUp() override { faults::clear_write_faults(); }
  void TearDown() override { faults::clear_write_faults(); }

  xrtest::MailStore store;
  // Members are initialised in the order they are declared: `source` is written with `from` and
  // `bytes`, and both folders need `store`, so this order must stay. The tests append file names
  // directly, as in `to + "SEQ"`, and therefore rely on folder paths ending in a separator.
  std::string from = store.folder("priv");
  std::string to = store.folder("archiv");
  const std::string bytes = "Subject: s\r\nStatus: Read\r\n\r\nbody\r\n";
  std::string source = store.message(from, "00000004", bytes);
};

TEST_F(StoreMessageTest, TakesTheNextFreeNumber) {
  struct Row {
    const char* label;
    std::string seq;                 // "-": no SEQ file
    std::vector<std::string> taken;  // names that exist before
    const char* stored;              // the new file's name
    int32_t seqAfter;
  } rows[] = {
      {"no SEQ file", "-", {}, "00000001", 2},
      {"SEQ 17", seq_bytes(17), {}, "00000017", 18},
      {"a short SEQ counts as 1", "\x05\x00"s, {}, "00000001", 2},
      {"SEQ 0 counts as 1", seq_bytes(0), {}, "00000001", 2},
      {"a negative SEQ counts as 1", seq_bytes(-5), {}, "00000001", 2},
      {"nine digits", seq_bytes(123456789), {}, "123456789", 123456790},
      {"taken numbers are passed over", seq_bytes(5), {"00000005", "00000006"}, "00000007", 8},
      {"the largest number", seq_bytes(2147483647), {}, "2147483647", 1},
      {"after the largest number comes 1", seq_bytes(2147483647), {"2147483647", "00000001"}, "00000002", 3},
  };
  for (const Row& row : rows) {
    std::filesystem::remove_all(to);
    store.folder("archiv");
    if (row.seq != "-") xrtest::write_file(to + "SEQ", row.seq);
    for (const std::string& name : row.taken) xrtest::write_file(to + name, "an older message");
    EXPECT_EQ(StoreMessage(source.c_str(), to.c_str(), FALSE).kind, OutcomeDone) << row.label;
    EXPECT_EQ(xrtest::read_file(to + row.stored), bytes) << row.label;
    EXPECT_EQ(xrtest::read_file(to + "SEQ"), seq_bytes(row.seqAfter)) << row.label;
    EXPECT_EQ(xrtest::read_file(source), bytes) << row.label;
    for (const std::string& name : row.taken) EXPECT_EQ(xrtest::read_file(to + name), "an older message") << row.label;
  }
}

TEST_F(StoreMessageTest, NeverReplacesAnEntryOfTheTakenName) {
  xrtest::write_file(to + "SEQ", seq_bytes(3));
  xrtest::write_file(to + "00000003", "older");
  store.folder("archiv/00000004");
  EXPECT_EQ(StoreMessage(source.c_str(), to.c_str(), TRUE).kind, OutcomeDone);
  EXPECT_EQ(xrtest::read_file(to + "00000003"), "older");
  EXPECT_TRUE(std::filesystem::is_directory(to + "00000004"));
  EXPECT_EQ(xrtest::read_file(to + "00000005"), bytes);
  EXPECT_EQ(xrtest::read_file(to + "SEQ"), seq_bytes(6));
  EXPECT_FALSE(xrtest::file_exists(source));
}

// A holder that does not share deletion keeps the source where it is: the move is decided
// against before anything is written, so no copy is left in the target at any try.
TEST_F(StoreMessageTest, AMoveWhoseSourceCannotBeRemovedDoesNothing) {
  HANDLE holder = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  for (int press = 1; press <= 3; ++press) {
    Outcome o = StoreMessage(source.c_str(), to.c_str(), TRUE);
    EXPECT_EQ(o.kind, OutcomeDeferred) << press;
    EXPECT_EQ(o.reason, ReasonLocked) << press;
  }
  CloseHandle(holder);
  EXPECT_EQ(xrtest::read_file(source), bytes);
  EXPECT_EQ(xrtest::folder_entries(to), "") << "no copy, no SEQ";
}

TEST_F(StoreMessageTest, AFailedCopyChangesNothing) {
  std::string big = bytes;
  while (big.size() < 160000) big += "another body line\r\n";
  xrtest::write_file(source, big);
  xrtest::write_file(to + "SEQ", seq_bytes(9));
  struct Row {
    const char* label;
    std::string source, folder;
    void (*inject)();
  } rows[] = {
      {"first write fails", source, to, [] { faults::fail_write(1); }},
      {"last write fails", source, to, [] { faults::fail_write(3); }},
      {"a write stores less", source, to, [] { faults::short_write(2, 10); }},
      {"disk full", source, to, [] { faults::fail_writes_after(20000); }},
      {"no source", from + "00000099", to, [] {}},
      {"no target folder", source, store.root() + "gone/", [] {}},
      {"target path too long", source, to + std::string(250, 'x') + "/", [] {}},
  };
  for (BOOL move : {FALSE, TRUE}) {
    for (const Row& row : rows) {
      faults::clear_write_faults();
      row.inject();
      // A move within one file system writes nothing; across file systems it copies.
      if (move) faults::fail_file_step(faults::FileStep::rename, 1, ERROR_NOT_SAME_DEVICE);
      EXPECT_NE(StoreMessage(row.source.c_str(), row.folder.c_str(), move).kind, OutcomeDone) << row.label;
      faults::clear_write_faults();
      EXPECT_EQ(xrtest::read_file(source), big) << row.label;
      EXPECT_EQ(xrtest::folder_entries(to), "SEQ") << row.label;
      EXPECT_EQ(xrtest::read_file(to + "SEQ"), seq_bytes(9)) << row.label;
    }
  }
}

// Across file systems a move copies and then removes the source. Where the source stays
// (another program changed it after the copy, or it cannot be removed), the copy is
// taken back, so the message never lies in both folders; the source's content stands.
TEST_F(StoreMessageTest, AMoveAcrossFileSystemsWhoseSourceStaysTakesItsCopyBack) {
  struct Row {
    const char* label;
    std::function<void()> inject;  // after the rename that meets another file system
    OutcomeKind kind;
    OutcomeReason reason;
    std::string source;  // afterwards
    const char* target;  // the target folder's entries afterwards
  } rows[] = {
      // The first rename meets the other file system, the second names the flushed copy:
      // the other program acts just before it.
      {"another program appends to the source after the copy",
       [&] {
         faults::on_file_step(faults::FileStep::rename, 2, [&] {
           FILE* f = std::fopen(source.c_str(), "ab");
           std::fputs("appended\r\n", f);
           std::fclose(f);
         });
       },
       OutcomeDeferred, ReasonChangedCopyTakenBack, bytes + "appended\r\n", "SEQ"},
      {"another program replaces the source after the copy",
       [&] {
         faults::on_file_step(faults::FileStep::rename, 2, [&] {
           xrtest::write_file(source + ".new", "Subject: new\r\n\r\nnew\r\n");
           std::rename((source + ".new").c_str(), source.c_str());
         });
       },
       OutcomeDeferred, ReasonChangedCopyTakenBack, "Subject: new\r\n\r\nnew\r\n", "SEQ"},
      {"the source cannot be removed", [] { faults::fail_file_step(faults::FileStep::remove, 1, ERROR_ACCESS_DENIED); },
       OutcomeFailed, ReasonNotRemovedCopyTakenBack, bytes, "SEQ"},
      {"neither the source nor the copy can be removed",
       [] {
         faults::fail_file_step(faults::FileStep::remove, 1, ERROR_ACCESS_DENIED);
         faults::fail_file_step(faults::FileStep::remove, 2, ERROR_ACCESS_DENIED);
       },
       OutcomeFailed, ReasonInBothFolders, bytes, "00000001 SEQ"},
  };
  for (const Row& row : rows) {
    std::filesystem::remove_all(to);
    store.folder("archiv");
    xrtest::write_file(source, bytes);
    faults::clear_write_faults();
    faults::fail_file_step(faults::FileStep::rename, 1, ERROR_NOT_SAME_DEVICE);
    row.inject();
    Outcome o = StoreMessage(source.c_str(), to.c_str(), TRUE);
    faults::clear_write_faults();
    EXPECT_EQ(o.kind, row.kind) << row.label;
    EXPECT_EQ(o.reason, row.reason) << row.label;
    EXPECT_EQ(xrtest::read_file(source), row.source) << row.label;
    EXPECT_EQ(xrtest::folder_entries(to), row.target) << row.label;
    if (xrtest::file_exists(to + "00000001")) {
      EXPECT_EQ(xrtest::read_file(to + "00000001"), bytes) << row.label << ": a whole copy";
    }
  }
}

// An empty message may be a file a delivering program has made and is about to write: it
// is moved by a rename, which the program's writes follow, but not copied to another file
// system, where they would go into the removed source.
TEST_F(StoreMessageTest, AnEmptyMessageIsMovedByARenameOnly) {
  xrtest::write_file(source, "");
  faults::fail_file_step(faults::FileStep::rename, 1, ERROR_NOT_SAME_DEVICE);
  Outcome o = StoreMessage(source.c_str(), to.c_str(), TRUE);
  faults::clear_write_faults();
  EXPECT_EQ(o.kind, OutcomeDeferred);
  EXPECT_EQ(o.reason, ReasonEmptyElsewhere);
  EXPECT_TRUE(xrtest::file_exists(source));
  EXPECT_EQ(xrtest::folder_entries(to), "");
  EXPECT_EQ(StoreMessage(source.c_str(), to.c_str(), TRUE).kind, OutcomeDone) << "within one file system";
  EXPECT_EQ(xrtest::folder_entries(to), "00000001 SEQ");
  EXPECT_EQ(StoreMessage((to + "00000001").c_str(), from.c_str(), FALSE).kind, OutcomeDone) << "a copy of it";
}

// A new SEQ is made as other new files of the folder are: 0666 less the umask, in the
// folder's group where the folder passes its group on (a folder shared by a group, 2775).
TEST_F(StoreMessageTest, ANewSeqGetsTheModeOfNewFilesOfItsFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a folder to another group";
  struct Row {
    mode_t mask, mode;
  } rows[] = {{002, 0664}, {022, 0644}, {077, 0600}};
  for (const Row& row : rows) {
    std::filesystem::remove_all(to);
    store.folder("archiv");
    ASSERT_EQ(::chown(to.c_str(), 0, 8), 0);  // the group "mail" of Debian
    ASSERT_EQ(::chmod(to.c_str(), 02775), 0);
    mode_t old = ::umask(row.mask);
    Outcome o = StoreMessage(source.c_str(), to.c_str(), FALSE);
    ::umask(old);
    EXPECT_EQ(o.kind, OutcomeDone);
    struct stat st {};
    ::stat((to + "SEQ").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, row.mode) << "umask " << row.mask;
    EXPECT_EQ(st.st_gid, 8u) << "umask " << row.mask;
  }
}

}  // namespace
