// Storing messages that come from outside the store: the numbers they get, a batch named
// in its order under one lock, and failures that leave nothing behind and say why.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mailstore/mailstore.h"
#include "platform/testing.h"
#include "support/centre/store_fixture.h"

namespace {

using namespace std::string_literals;
namespace faults = platform::testing;
using xrtest::seq_bytes;

// Every test gets its own mail store with one folder, stores messages into it, and then compares
// the file names, their contents and the number left in SEQ. Write faults are global to the
// process, so they are cleared on both sides of a test and a planned one cannot reach the next.
class NewMessagesTest : public testing::Test {
 protected:
  void SetUp() override { faults::clear_write_faults(); }
  void TearDown() override { faults::clear_write_faults(); }

  // Rebuilds the folder at the same path, so the string in folder stays valid and a table row sees
  // no SEQ or message of the row before.
  void fresh_folder() {
    std::filesystem::remove_all(folder);
    store.folder("Eingang");
  }

  // Must stay declared before folder, whose initialiser calls it.
  xrtest::MailStore store;
  std::string folder = store.folder("Eingang");
  // The s suffix keeps the NUL and the text behind it; a plain literal would end there, and a
  // store that cut the message would go unnoticed.
  const std::string message = "From: a@b\r\nSubject: neu\r\n\r\nText\0mit NUL\r\n"s;
};

// With SEQ at 3 and files 3 and 4 present, the message becomes 00000005 and SEQ 6. 2147483647 is
// the largest int32_t, so when it is taken the search goes on at 1 instead of overflowing.
TEST_F(NewMessagesTest, AMessageTakesTheFirstFreeNumberFromSeq) {
  struct Row {
    const char* label;
    std::string seq;                 // "-": no SEQ file
    std::vector<std::string> taken;  // names that exist before
    const char* stored;
    LONG number;
    int32_t seqAfter;
  } rows[] = {
      {"no SEQ file", "-", {}, "00000001", 1, 2},
      {"SEQ 41", seq_bytes(41), {}, "00000041", 41, 42},
      {"taken numbers are passed over", seq_bytes(3), {"00000003", "00000004"}, "00000005", 5, 6},
      {"after the largest number comes 1", seq_bytes(2147483647), {"2147483647"}, "00000001", 1, 2},
  };
  for (const Row& row : rows) {
    fresh_folder();
    if (row.seq != "-") xrtest::write_file(folder + "SEQ", row.seq);
    for (const std::string& name : row.taken) xrtest::write_file(folder + name, "older");
    NewMessageFile stored;
    ASSERT_EQ(StoreNewMessage(folder.c_str(), message, 1000, stored).kind, OutcomeDone) << row.label;
    EXPECT_EQ(std::string(stored.path), folder + row.stored) << row.label;
    EXPECT_EQ(stored.number, row.number) << row.label;
    EXPECT_EQ(xrtest::read_file(folder + row.stored), message) << row.label;
    EXPECT_EQ(xrtest::mode_of(folder + row.stored), 0600u) << row.label << ": delivered mail is the owner's";
    EXPECT_EQ(xrtest::read_file(folder + "SEQ"), seq_bytes(row.seqAfter)) << row.label;
    // A taken number must be skipped, not overwritten.
    for (const std::string& name : row.taken) EXPECT_EQ(xrtest::read_file(folder + name), "older") << row.label;
  }
}

// A batch keeps its order, passes over numbers another program took, and leaves SEQ
// after its last message.
TEST_F(NewMessagesTest, ABatchIsNamedInItsOrder) {
  // SEQ gives 7, the file below blocks 8, so the three messages get 7, 9 and 10 and SEQ ends at
  // 11.
  xrtest::write_file(folder + "SEQ", seq_bytes(7));
  xrtest::write_file(folder + "00000008", "taken");
  std::vector<NewMessageFile> files(3);
  for (size_t i = 0; i < files.size(); ++i)
    ASSERT_EQ(WriteNewMessageFile(folder.c_str(), "message " + std::to_string(i), files[i]).kind, OutcomeDone);
  // Starts as a failure, so the check for OutcomeDone passes only if the naming call sets it.
  Outcome outcome = Undone(OutcomeFailed, ReasonNone);
  ASSERT_EQ(NameNewMessageFiles(folder.c_str(), files, 1000, outcome), 3u);
  EXPECT_EQ(outcome.kind, OutcomeDone);
  EXPECT_EQ(files[0].number, 7);
  EXPECT_EQ(files[1].number, 9);
  EXPECT_EQ(files[2].number, 10);
  EXPECT_EQ(xrtest::read_file(folder + "00000007"), "message 0");
  EXPECT_EQ(xrtest::read_file(folder + "00000009"), "message 1");
  EXPECT_EQ(xrtest::read_file(folder + "00000010"), "message 2");
  EXPECT_EQ(xrtest::read_file(folder + "SEQ"), seq_bytes(11));
  // The full listing also shows that no temporary file is left behind.
  EXPECT_EQ(xrtest::folder_entries(folder), "00000007 00000008 00000009 00000010 SEQ");
}

// Each failure leaves the folder as it was, with the reason the caller turns into an exit
// status.
TEST_F(NewMessagesTest, AFailureLeavesNothingAndSaysWhy) {
  struct Row {
    const char* label;
    void (*plan)();
    OutcomeReason reason;
    DWORD error;
  } rows[] = {
      {"the write finds the disk full", [] { faults::fail_write(1); }, ReasonWriteFailed, ERROR_DISK_FULL},
      {"the write stores only part", [] { faults::short_write(1, 10); }, ReasonWriteFailed, ERROR_DISK_FULL},
      {"the flush fails", [] { faults::fail_file_step(faults::FileStep::flush, 1, ERROR_WRITE_FAULT); },
       ReasonWriteFailed, ERROR_WRITE_FAULT},
      {"the rename is refused", [] { faults::fail_file_step(faults::FileStep::rename, 1, ERROR_ACCESS_DENIED); },
       ReasonTargetUnusable, ERROR_ACCESS_DENIED},
  };
  for (const Row& row : rows) {
    fresh_folder();
    // A number to lose: SEQ must still hold 5 after the failure, so no number is used up.
    xrtest::write_file(folder + "SEQ", seq_bytes(5));
    faults::clear_write_faults();
    // Planned only after the folder and SEQ are in place, so the fault strikes the store and not
    // the preparation.
    row.plan();
    NewMessageFile stored;
    Outcome o = StoreNewMessage(folder.c_str(), message, 1000, stored);
    EXPECT_EQ(o.kind, OutcomeFailed) << row.label;
    EXPECT_EQ(o.reason, row.reason) << row.label;
    EXPECT_EQ(o.error, row.error) << row.label;
    faults::clear_write_faults();
    EXPECT_EQ(xrtest::folder_entries(folder), "SEQ") << row.label;
    EXPECT_EQ(xrtest::read_file(folder + "SEQ"), seq_bytes(5)) << row.label;
  }
}

TEST_F(NewMessagesTest, AFolderLockedByAnotherProgramIsWaitedForThenGivenUp) {
  int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  // A flock belongs to the open file description, so this descriptor shuts out the store's own one
  // even within one process.
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  NewMessageFile stored;
  DWORD before = GetTickCount();
  Outcome o = StoreNewMessage(folder.c_str(), message, 200, stored);
  EXPECT_EQ(o.kind, OutcomeDeferred);
  EXPECT_EQ(o.reason, ReasonLocked);
  // Unsigned subtraction stays right when the tick counter wraps.
  EXPECT_GE(GetTickCount() - before, 200u) << "the lock was waited for";
  EXPECT_EQ(xrtest::folder_entries(folder), "");
  ::close(held);
  // Closing the only descriptor released the lock, so the same call now succeeds.
  ASSERT_EQ(StoreNewMessage(folder.c_str(), message, 200, stored).kind, OutcomeDone);
  EXPECT_EQ(xrtest::folder_entries(folder), "00000001 SEQ");
}

}  // namespace
