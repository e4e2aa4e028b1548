// Splitting an mbox into its messages: where a message begins, the empty line that
// belongs to the file, the quoting of ">From " lines; the same whatever the size of the
// blocks the file is read in.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mail_sources.h"

namespace {

using xrhost::MboxSplitter;

// Feeds an mbox text to the splitter in blocks and collects the messages its callback hands over,
// for the tests to compare with lists written by hand. The loop stops early if feed returns false,
// and finish follows in either case, before began_as_mbox is asked. An empty text goes straight to
// finish without any feed. The block size must be above 0, or the loop would not advance.
std::vector<std::string> split(const std::string& mbox, size_t block, bool* began = nullptr) {
  std::vector<std::string> messages;
  MboxSplitter splitter([&](std::string m) {
    messages.push_back(std::move(m));
    return true;
  });
  for (size_t at = 0; at < mbox.size(); at += block)
    if (!splitter.feed(std::string_view(mbox).substr(at, block))) break;
  splitter.finish();
  if (began) *began = splitter.began_as_mbox();
  return messages;
}

const std::string E1 = "From a@b Mon Jan  1 10:00:00 2024\n";
const std::string E2 = "From c@d Tue Jan  2 11:30:00 2024\n";

TEST(MboxSplitter, SplitsAtEnvelopeLinesAndUndoesTheQuoting) {
  struct Row {
    const char* label;
    std::string mbox;
    std::vector<std::string> messages;
  } rows[] = {
      {"two messages with the empty line between", E1 + "Subject: 1\n\nbody 1\n\n" + E2 + "Subject: 2\n\nbody 2\n\n",
       {E1 + "Subject: 1\n\nbody 1\n", E2 + "Subject: 2\n\nbody 2\n"}},
      {"the last message without its empty line", E1 + "S: 1\n\nb\n\n" + E2 + "S: 2\n\nb\n",
       {E1 + "S: 1\n\nb\n", E2 + "S: 2\n\nb\n"}},
      {"a body line From without an empty line before it stays",
       E1 + "S: 1\n\nwords\nFrom here on 10:00\n\n" + E2 + "S: 2\n\n",
       {E1 + "S: 1\n\nwords\nFrom here on 10:00\n", E2 + "S: 2\n"}},
      {"a From line after an empty line without a time stays", E1 + "S: 1\n\npara\n\nFrom my point of view\n",
       {E1 + "S: 1\n\npara\n\nFrom my point of view\n"}},
      {"mboxrd quoting loses one >", E1 + "S: 1\n\n>From a\n>>From b\n>>>From c\n> From d\n>Fromage\n",
       {E1 + "S: 1\n\nFrom a\n>From b\n>>From c\n> From d\n>Fromage\n"}},
      {"CR LF lines", E1 + "S: 1\r\n\r\nb\r\n\r\n" + E2 + "S: 2\r\n\r\n",
       {E1 + "S: 1\r\n\r\nb\r\n", E2 + "S: 2\r\n"}},
      {"an empty message between two", E1 + "\n" + E2 + "S: 2\n", {E1, E2 + "S: 2\n"}},
      {"a file without a last line end", E1 + "S: 1\n\nlast", {E1 + "S: 1\n\nlast"}},
      {"an empty file", "", {}},
  };
  // Blocks of 1 part every CR from its LF, blocks of 7 cut inside lines, and 1 << 20 takes each
  // row whole, so the state kept between feeds is tested too.
  for (const Row& row : rows) {
    for (size_t block : {size_t(1), size_t(7), size_t(1) << 20}) {
      bool began = false;
      EXPECT_EQ(split(row.mbox, block, &began), row.messages) << row.label << ", blocks of " << block;
      // Every row but the empty file starts with E1, so a non-empty text must count as an mbox.
      EXPECT_EQ(began, !row.mbox.empty()) << row.label;
    }
  }
}

TEST(MboxSplitter, AFileThatDoesNotBeginWithAnEnvelopeLineIsNoMbox) {
  // Starts as true, so the check below passes only if split really stored false.
  bool began = true;
  EXPECT_TRUE(split("Subject: x\n\n" + E1 + "S: 1\n", 1 << 20, &began).empty());
  EXPECT_FALSE(began);
}

TEST(MboxSplitter, CountingFindsTheMessagesReadingFinds) {
  std::string mbox;
  // Each round holds two messages: E1 begins one, and "From y 10:00" after an empty line the
  // other, while "From x" has no time and stays text. 50 rounds give the 100 expected below.
  for (int i = 0; i < 50; ++i) mbox += E1 + "S: " + std::to_string(i) + "\n\nFrom x\n\nFrom y 10:00\n>From z\n\n";
  size_t counted = 0;
  MboxSplitter counter([&](std::string) { return ++counted, true; }, true);
  counter.feed(mbox);
  counter.finish();
  EXPECT_EQ(counted, split(mbox, 1 << 20).size());
  EXPECT_EQ(counted, 100u) << "a From line after an empty line with a time begins a message";
}

}  // namespace
