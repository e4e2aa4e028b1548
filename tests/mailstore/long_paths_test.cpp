// Message paths of 255 to 263 characters, the longest the list's record holds: marked,
// copied and moved, within one file system and across two, although the temporary file
// beside such a message makes a path longer than the message's own.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "mailstore/mailstore.h"
#include "mailstore/store_message.h"
#include "mailstore/temp_file.h"
#include "platform/testing.h"
#include "support/centre/store_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace faults = platform::testing;

const std::string kMessage = "Subject: s\r\nFrom: a@b\r\n\r\nbody\r\n";
const std::string kMarked = "Subject: s\r\nFrom: a@b\r\nStatus: Read\r\n\r\nbody\r\n\r\n";

class LongPathTest : public testing::Test {
 protected:
  void SetUp() override { faults::clear_write_faults(); }
  void TearDown() override { faults::clear_write_faults(); }

  xrtest::MailStore store;
  // A folder whose path, with its closing separator, has `length` characters.
  std::string folder_of_length(size_t length, char fill) {
    return store.folder(std::string(length - store.root().size() - 1, fill));
  }
};

TEST_F(LongPathTest, MessagesOfUpTo263CharactersAreMarkedCopiedAndMoved) {
  for (size_t length = 255; length <= 263; ++length) {
    for (const char* name : {"00000001", "1"}) {
      const std::string label = std::to_string(length) + " characters, named " + name;
      fs::remove_all(store.root());
      const size_t folderLength = length - std::string(name).size();
      const std::string from = folder_of_length(folderLength, 'a');
      const std::string path = store.message(from, name, kMessage);
      ASSERT_EQ(path.size(), length);
      MessageItem item = xrtest::item_for(path);
      EXPECT_EQ(MarkReadOutcome(&item).kind, OutcomeDone) << label;
      EXPECT_EQ(xrtest::read_file(path), kMarked) << label;
      EXPECT_EQ(xrtest::folder_entries(from), name) << label << ": no temporary file is left";

      // A target folder whose new message path has the same length, where eight digits fit.
      if (length - 8 < store.root().size() + 2) continue;
      const std::string to = folder_of_length(length - 8, 'b');
      EXPECT_EQ(StoreMessage(path.c_str(), to.c_str(), FALSE).kind, OutcomeDone) << label << ": copied";
      EXPECT_EQ(xrtest::read_file(to + "00000001"), kMarked) << label;
      faults::fail_file_step(faults::FileStep::rename, 1, ERROR_NOT_SAME_DEVICE);
      EXPECT_EQ(StoreMessage(path.c_str(), to.c_str(), TRUE).kind, OutcomeDone) << label << ": moved across";
      faults::clear_write_faults();
      EXPECT_EQ(xrtest::read_file(to + "00000002"), kMarked) << label;
      EXPECT_EQ(xrtest::folder_entries(from), "") << label << ": gone from its folder";
      // Back by a rename, where the message's folder leaves room for an eight-digit name.
      Outcome back = StoreMessage((to + "00000002").c_str(), from.c_str(), TRUE);
      const bool fits = from.size() + 8 <= 263;
      EXPECT_EQ(back.kind, fits ? OutcomeDone : OutcomeRefused) << label << ": moved back";
      EXPECT_EQ(xrtest::folder_entries(to), fits ? "00000001 SEQ" : "00000001 00000002 SEQ") << label;
      EXPECT_EQ(xrtest::folder_entries(from), fits ? "00000001 SEQ" : "") << label;
      EXPECT_EQ((to + "00000001").size(), length) << label;
    }
  }
}

// A folder that leaves no room for an eight-digit name refuses the store and writes
// nothing there, its SEQ included.
TEST_F(LongPathTest, AFolderTooLongForAMessageNameTakesNothing) {
  const std::string from = store.folder("priv");
  const std::string path = store.message(from, "00000001", kMessage);
  const std::string to = folder_of_length(256, 'c');
  for (BOOL move : {FALSE, TRUE}) {
    Outcome o = StoreMessage(path.c_str(), to.c_str(), move);
    EXPECT_EQ(o.kind, OutcomeRefused) << move;
    EXPECT_EQ(o.reason, ReasonPathTooLong) << move;
    EXPECT_EQ(xrtest::folder_entries(to), "") << move;
    EXPECT_EQ(xrtest::read_file(path), kMessage) << move;
  }
}

}  // namespace
