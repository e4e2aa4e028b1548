// Hostile mail folders on the real panes: 50,000 messages, folder and file names at and
// past the path limits, a directory where a message was, a message that is held open by
// another writer or deleted between listing and showing, a message linked to a device,
// and SEQ files of odd sizes.
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/numbers.h"
#include "mailstore/folder_follow.h"
#include "mailstore/store_message.h"
#include "robust/oracles/marked_file.h"
#include "store_windows.h"
#include "timing.h"

namespace {

namespace fs = std::filesystem;

const std::string kUnread = "Subject: unread\r\nFrom: a@b\r\n\r\nbody\r\n";
const std::string kRead = "Subject: read\r\nStatus: Read\r\n\r\nbody\r\n";

std::string EightDigits(int n) { return std::string(PadLeft(8, '0', NumberToText(n)).view()); }

// A message name of `length` characters that reads as 1.
std::string LongNumberName(size_t length) { return std::string(length - 1, '0') + "1"; }

class HostileFolderTest : public xrtest::StoreWindowsTest {
 protected:
  xrtest::TempFolderWatch temp;
};

TEST_F(HostileFolderTest, AFolderOf50000Messages) {
  constexpr int kMessages = 50000, kUnreadAt = 31234;  // 0-based: the only unread one
  xrtest::Stopwatch clock("50,000 messages");
  const std::string folder = store.folder("many");
  for (int i = 1; i <= kMessages; ++i) xrtest::write_file(folder + EightDigits(i), i == kUnreadAt + 1 ? kUnread : kRead);
  clock.lap("written");
  list_folder("many");
  clock.lap("listed, the unread one shown and marked");
  ASSERT_EQ(count(), kMessages);
  for (int i = 0; i < kMessages; ++i) {
    const MessageItem* entry = item(i);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->path, folder + EightDigits(i + 1)) << "entry " << i;
  }
  EXPECT_EQ(selected(), kUnreadAt);
  EXPECT_EQ(item(kUnreadAt)->read, 1);
  EXPECT_EQ(xrtest::read_file(folder + EightDigits(kUnreadAt + 1)), oracle::ExpectedMarkedFile(kUnread));
  EXPECT_EQ(xrtest::read_file(folder + EightDigits(1)), kRead);
  show(kMessages - 1);
  clock.lap("the last one shown");
  EXPECT_EQ(selected(), kMessages - 1);
  EXPECT_NE(document()->text, nullptr);
}

// A message's path must fit its record's field of 263 characters; a longer one is left
// out. The root of the store is a temporary folder, so the lengths are counted from it.
TEST_F(HostileFolderTest, MessageNamesAtAndPastTheRecordsPathField) {
  const std::string folder = store.folder("p");
  ASSERT_LT(folder.size() + 8, 263u);
  const std::string fits = LongNumberName(263 - folder.size());
  const std::string tooLong = LongNumberName(264 - folder.size());
  store.message(folder, fits, kUnread);
  store.message(folder, tooLong, kUnread);
  list_folder("p");
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(std::strlen(item(0)->path), 263u);
  EXPECT_EQ(item(0)->path, folder + fits);
  EXPECT_EQ(item(0)->read, 1);
  EXPECT_EQ(xrtest::read_file(folder + fits), oracle::ExpectedMarkedFile(kUnread));
  EXPECT_EQ(xrtest::read_file(folder + tooLong), kUnread) << "the file left out is not touched";
  EXPECT_NE(document()->text, nullptr) << "the message at the limit is shown";
  EXPECT_EQ(temp.entries(), "");
}

// A folder is listed while its path leaves room for an eight-digit name in the record;
// every listed message is marked, however little room the folder leaves for the marker
// test and the temporary file beside the message; a folder name cut in the selector
// names no folder. In no case is a file changed but by its status line.
TEST_F(HostileFolderTest, FolderNamesAtAndPastThePathLimits) {
  const size_t root = store.root().size();
  for (size_t length : {size_t{100}, 248 - root - 1, 249 - root - 1, 255 - root - 1, 256 - root - 1, 263 - root - 1,
                        size_t{248}, size_t{249}, size_t{250}, size_t{255}}) {
    SCOPED_TRACE("folder name of " + std::to_string(length) + " characters");
    const std::string name(length, static_cast<char>('a' + length % 26));
    const std::string folder = store.folder(name);
    const std::string message = store.message(folder, "00000001", kUnread);
    list_folder(name);
    const size_t folderPath = root + length + 1;
    const bool listed = folderPath + 8 <= 263;
    const bool marked = listed;
    EXPECT_EQ(count(), listed ? 1 : 0);
    EXPECT_EQ(xrtest::read_file(message), marked ? *oracle::ExpectedMarkedFile(kUnread) : kUnread);
    EXPECT_EQ(xrtest::folder_entries(folder), "00000001");
    EXPECT_EQ(temp.entries(), "");
    if (listed) {
      EXPECT_EQ(item(0)->read, marked ? 1 : 0);
      EXPECT_NE(document()->text, nullptr);
    }
    fs::remove_all(folder);
  }
}

class BetweenListingAndShowing : public HostileFolderTest {
 protected:
  void SetUp() override {
    HostileFolderTest::SetUp();
    folder = store.folder("priv");
    store.message(folder, "00000001", kUnread);
    second = store.message(folder, "00000002", kUnread);
    list_folder("priv");  // shows and marks the first
    ASSERT_EQ(count(), 2);
    ASSERT_EQ(selected(), 0);
    // The list follows its folder; what follows happens in the moment before it hears of
    // a change, which stays however quickly it hears.
    StopFollowingFolder(&store.session());
  }
  // Shows the second entry after its file was taken away: the pane empties, the entry
  // stays unread, nothing appears in the folder or the temporary folder.
  void expect_nothing_shown(const std::string& entries) {
    show(1);
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(item(1)->read, 0);
    EXPECT_EQ(document()->text, nullptr);
    EXPECT_EQ(document()->visibleLines, 0);
    EXPECT_EQ(xrtest::folder_entries(folder), entries);
    EXPECT_EQ(temp.entries(), "");
  }
  std::string folder, second;
};

TEST_F(BetweenListingAndShowing, TheMessageIsDeleted) {
  fs::remove(second);
  expect_nothing_shown("00000001");
  EXPECT_FALSE(xrtest::file_exists(second)) << "nothing is created in its place";
}

TEST_F(BetweenListingAndShowing, ADirectoryTakesTheMessagesName) {
  fs::remove(second);
  fs::create_directory(second);
  expect_nothing_shown("00000001 00000002");
  EXPECT_TRUE(fs::is_directory(second));
  EXPECT_TRUE(fs::is_empty(second));
}

TEST_F(BetweenListingAndShowing, AnotherWriterHoldsTheMessage) {
  HANDLE writer = CreateFileA(second.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  expect_nothing_shown("00000001 00000002");
  EXPECT_EQ(xrtest::read_file(second), kUnread);
  CloseHandle(writer);
  show(1);
  EXPECT_EQ(item(1)->read, 1) << "once the writer is gone it is shown and marked";
  EXPECT_NE(document()->text, nullptr);
  EXPECT_EQ(xrtest::read_file(second), oracle::ExpectedMarkedFile(kUnread));
}

TEST_F(HostileFolderTest, ADirectoryNamedLikeAMessageIsNotListed) {
  const std::string folder = store.folder("priv");
  store.message(folder, "00000002", kUnread);
  fs::create_directories(folder + "00000001/00000003");
  list_folder("priv");
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(item(0)->path, folder + "00000002");
  EXPECT_TRUE(fs::is_directory(folder + "00000001/00000003"));
}

// A device has no end: a message linked to /dev/zero must be neither listed, nor shown,
// marked or stored when the link replaces a listed message, and nothing may hang.
TEST_F(HostileFolderTest, AMessageLinkedToADevice) {
  const std::string folder = store.folder("priv");
  store.message(folder, "00000001", kUnread);
  const std::string second = store.message(folder, "00000002", kUnread);
  fs::create_symlink("/dev/zero", folder + "00000003");
  list_folder("priv");
  ASSERT_EQ(count(), 2) << "the link is no message";
  StopFollowingFolder(&store.session());  // the link is made before the list hears of it
  fs::remove(second);
  fs::create_symlink("/dev/zero", second);
  show(1);
  EXPECT_EQ(item(1)->read, 0);
  EXPECT_EQ(document()->text, nullptr);
  EXPECT_EQ(temp.entries(), "");
  const std::string target = store.folder("archiv");
  EXPECT_NE(StoreMessage(second.c_str(), target.c_str(), TRUE).kind, OutcomeDone);
  EXPECT_EQ(xrtest::folder_entries(target), "");
  EXPECT_EQ(xrtest::folder_entries(folder), "00000001 00000002 00000003");
}

// A message stored into a folder whose SEQ file has 0, 3, 4, 5 or 100 bytes: any other
// size than 4 counts as 1 (no SEQ), and the file is written anew with 4.
TEST_F(HostileFolderTest, SeqFilesOfOddSizes) {
  struct Row {
    const char* label;
    std::string seq;
    const char* name;
    std::string after;
  };
  const Row rows[] = {
      {"0 bytes", "", "00000001", std::string("\x02\0\0\0", 4)},
      {"3 bytes", std::string("\x09\0\0", 3), "00000001", std::string("\x02\0\0\0", 4)},
      {"4 bytes", std::string("\x2A\0\0\0", 4), "00000042", std::string("\x2B\0\0\0", 4)},
      {"5 bytes", std::string("\x07\0\0\x07\0", 5), "00000001", std::string("\x02\0\0\0", 4)},
      {"100 bytes", std::string("\x10\x27\0\0", 4) + std::string(96, '\xEE'), "00000001",
       std::string("\x02\0\0\0", 4)},
  };
  const std::string source = store.message(store.folder("priv"), "00000001", kUnread);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const std::string target = store.folder(std::string("seq-") + row.label);
    xrtest::write_file(target + "SEQ", row.seq);
    EXPECT_EQ(StoreMessage(source.c_str(), target.c_str(), FALSE).kind, OutcomeDone);
    EXPECT_EQ(xrtest::read_file(target + row.name), kUnread);
    EXPECT_EQ(xrtest::read_file(target + "SEQ"), row.after);
    EXPECT_EQ(xrtest::folder_entries(target), std::string(row.name) + " SEQ");
  }
  EXPECT_EQ(xrtest::read_file(source), kUnread);
}

}  // namespace
