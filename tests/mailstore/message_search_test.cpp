// MessageHolds: the subject and sender as listed, the file read in blocks, an occurrence
// across the border of two blocks, at the very end of a large file and in a file of one
// byte more than a block; files that cannot be read.
#include <string>

#include <gtest/gtest.h>

#include "mailstore/mailstore.h"
#include "support/centre/store_fixture.h"

namespace {

constexpr size_t Block = 1u << 20;

// A file of `size` bytes of filler with the word "Digipeater" at `at`.
std::string WithWordAt(size_t size, size_t at) {
  std::string text(size, 'x');
  for (size_t i = 0; i < size; i += 64) text[i] = ' ';
  text.replace(at, 10, "Digipeater");
  return text;
}

TEST(MessageHolds, FindsTheTextWhereverTheFileHoldsIt) {
  xrtest::MailStore store;
  const std::string folder = store.folder("a");
  const struct {
    const char* name;
    std::string bytes;
    bool holds;
  } rows[] = {
      {"in a short message", "From: a\r\n\r\nDer Digipeater ist QRV\r\n", true},
      {"in capitals", "From: a\r\n\r\nDIGIPEATER\r\n", true},
      {"not at all", "From: a\r\n\r\nDigipeate r\r\n", false},
      {"at the start of the second block", WithWordAt(2 * Block, Block), true},
      {"across the border of the first two blocks", WithWordAt(2 * Block, Block - 4), true},
      {"one byte short of the border", WithWordAt(2 * Block, Block - 10), true},
      {"across the border of the second and third", WithWordAt(3 * Block, 2 * Block - 9 - 3), true},
      {"at the very end of a large file", WithWordAt(3 * Block + 5, 3 * Block - 5), true},
      {"a file one byte longer than a block, the word at its end", WithWordAt(Block + 1, Block - 9), true},
      {"a large file without it", std::string(3 * Block + 7, 'D'), false},
  };
  const TextPattern pattern("digipeater", false);
  MessageSearch search;
  int n = 0;
  for (const auto& row : rows) {
    MessageItem item = xrtest::item_for(store.message(folder, std::to_string(++n), row.bytes));
    EXPECT_EQ(MessageHolds(&item, pattern, search), row.holds) << row.name;
  }
}

TEST(MessageHolds, TheListedSubjectAndSenderCountAndAFileThatIsGoneHoldsNothing) {
  xrtest::MailStore store;
  const std::string folder = store.folder("a");
  MessageItem gone = xrtest::item_for(folder + "00000009");
  MessageSearch search;
  const TextPattern pattern("Sonntag", true);
  EXPECT_FALSE(MessageHolds(&gone, pattern, search));
  std::snprintf(gone.subject, sizeof gone.subject, "Treffen am Sonntag");
  EXPECT_TRUE(MessageHolds(&gone, pattern, search)) << "the subject as listed";
  MessageItem folderItem = xrtest::item_for(folder);
  std::snprintf(folderItem.from, sizeof folderItem.from, "Sonntagsrunde");
  EXPECT_TRUE(MessageHolds(&folderItem, pattern, search)) << "the sender as listed";
  EXPECT_FALSE(MessageHolds(nullptr, pattern, search));
  EXPECT_FALSE(MessageHolds(&folderItem, TextPattern("", false), search));
  MessageItem directory = xrtest::item_for(folder);
  EXPECT_FALSE(MessageHolds(&directory, pattern, search)) << "a folder is no message";
}

}  // namespace
