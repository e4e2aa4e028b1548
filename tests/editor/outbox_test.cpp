// The outbox: a new message stored as the store stores a copy, under the first free
// number from SEQ on, never replacing a file; and a process killed at every write, flush
// and rename of that step leaves the folder as it was or with the whole message.
#include <filesystem>

#include <gtest/gtest.h>

#include "editor/editor.h"
#include "mailstore/temp_file.h"
#include "platform/testing.h"
#include "support/centre/store_fixture.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;
namespace faults = platform::testing;

// Adds whole lines of 23 bytes until the size is reached, so the result can be up to 22 bytes
// longer than asked for and ends with a full line.
std::string message_of(size_t size) {
  std::string m = "From: a@b\r\nSubject: x\r\nStatus: Read\r\n\r\n";
  while (m.size() < size) m += "eine Zeile des Textes\r\n";
  return m;
}

// A directory iterator promises no order, so the names are sorted to let callers compare against a
// fixed list.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// SEQ holds the next number as four bytes, lowest first. It says 5, but that file exists, so the
// message goes to 6 and SEQ moves on to 7, past the number really used and not just one up from 5.
TEST(EditorOutbox, StoredUnderTheFirstFreeNumberFromSeq) {
  xrtest::MailStore store;
  std::string folder = store.folder("Ausgang");
  // The length is needed here as well: without it the string would end at the first zero byte and
  // SEQ would be one byte long.
  xrtest::write_file(folder + "SEQ", std::string("\x05\0\0\0", 4));
  xrtest::write_file(folder + "00000005", "someone else's");
  std::string stored = editor::StoreNew(folder, "Subject: neu\r\n\r\nText\r\n");
  EXPECT_EQ(stored, folder + "00000006");
  EXPECT_EQ(xrtest::read_file(folder + "00000005"), "someone else's") << "never replaced";
  EXPECT_EQ(xrtest::read_file(stored), "Subject: neu\r\n\r\nText\r\n");
  EXPECT_EQ(xrtest::read_file(folder + "SEQ"), std::string("\x07\0\0\0", 4));
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"00000005", "00000006", "SEQ"}));
}

TEST(EditorOutbox, TheFolderIsMadeForTheOwnerAlone) {
  xrtest::MailStore store;
  std::string folder = editor::MailFolder(&store.host(), "Ausgang");
  ASSERT_EQ(folder, store.root() + "Ausgang/");
  // MailFolder has made the folder itself; the mode shows that group and others get no access to
  // the mail.
  EXPECT_EQ(xrtest::mode_of(store.root() + "Ausgang"), 0700u);
  EXPECT_EQ(editor::MailFolder(&store.host(), "Ausgang"), folder) << "found the second time";
}

TEST(EditorOutbox, AFullDiskStoresNothing) {
  xrtest::MailStore store;
  std::string folder = store.folder("Ausgang");
  faults::clear_write_faults();
  // The message is a hundred times this size, so the write fails in the middle of the text, when a
  // part of it has already been written.
  faults::fail_writes_after(1000);
  EXPECT_EQ(editor::StoreNew(folder, message_of(100000)), "");
  // Read straight after the call, since a later call may replace the last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  faults::clear_write_faults();
  EXPECT_TRUE(names_in(folder).empty()) << "no temporary file, no SEQ";
}

// StoreNew is run again and again, each time ended one step later, until a run gets through. Every
// state left behind must be either the old folder or the complete message under number 3.
TEST(EditorOutbox, AKillAtAnyStepLeavesTheOldStateOrTheWholeMessage) {
  xrtest::MailStore store;
  const std::string folder = store.root() + "Ausgang/";
  const std::string message = message_of(200000);
  for (bool halfway : {false, true}) {
    int deaths = 0;
    for (int n = 1; n < 1000; ++n) {
      // Each round starts from the same folder with SEQ at 3, or the leavings of the run before
      // would change both the number and the steps.
      fs::remove_all(folder);
      store.folder("Ausgang");
      xrtest::write_file(folder + "SEQ", std::string("\x03\0\0\0", 4));
      // The fault ends the whole process, so it is set and met in a child; the test itself goes on
      // and looks at the folder.
      xrtest::ChildEnd end = xrtest::run_in_child([&] {
        faults::clear_write_faults();
        faults::end_process_at_step(n, halfway);
        return !editor::StoreNew(folder, message).empty();
      });
      ASSERT_NE(end, xrtest::ChildEnd::failed) << "step " << n;
      std::string when = (halfway ? "halfway through step " : "before step ") + std::to_string(n);
      std::vector<std::string> messages;
      // A killed process cannot clear up behind itself, so a temporary file may remain and is not
      // counted as a message.
      for (const std::string& name : names_in(folder))
        if (name != "SEQ" && !IsTempFileName(name.c_str())) messages.push_back(name);
      std::string seq = xrtest::read_file(folder + "SEQ");
      // Without a message SEQ must still be 3. With one it may be 3 or 4, because the message gets
      // its name before SEQ is raised. A SEQ left at 3 does no harm, as the next store passes over
      // numbers already taken.
      if (messages.empty()) {
        EXPECT_EQ(seq, std::string("\x03\0\0\0", 4)) << when;
      } else {
        EXPECT_EQ(messages, std::vector<std::string>{"00000003"}) << when;
        EXPECT_EQ(xrtest::read_file(folder + "00000003"), message) << when << ": the whole message";
        EXPECT_TRUE(seq == std::string("\x03\0\0\0", 4) || seq == std::string("\x04\0\0\0", 4)) << when;
      }
      // The first n beyond the last step lets the child finish, which means all steps have been
      // tried.
      if (end == xrtest::ChildEnd::finished) {
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(seq, std::string("\x04\0\0\0", 4));
        break;
      }
      ++deaths;
    }
    // If the faults never struck, the child would finish at n = 1 and the loop would prove
    // nothing; the count rules that out.
    EXPECT_GE(deaths, 4) << "the writes, the flush, the rename and SEQ's steps";
  }
}

}  // namespace
