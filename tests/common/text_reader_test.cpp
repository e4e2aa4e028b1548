// The line reader's rules: CR ends a line, LF is dropped anywhere, a closing line end
// yields one more empty line, long lines are cut but consumed, and block edges are
// invisible.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/text_reader.h"
#include "support/fixtures.h"

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::pair<std::string, int>>;  // each line with atEnd after it
// These tests write small files byte for byte, open them with OpenText, take lines until atEnd is
// set, and compare both the lines and the value of atEnd after each. One table is run through
// ReadLine and through ReadLineView, so the two cannot drift apart. The remaining tests look at
// the reader's fields after opening, at failed opens and at closing. The order is open, read while
// atEnd is 0, close.
constexpr size_t kBlock = TextBlockSize;

// Reads as the callers do: while atEnd is 0; with `views`, as ReadLineView gives them.
Lines read_all(const std::string& path, bool views) {
  // The reader is opened, drained and closed within one call, so every case starts from a new one.
  TextReader reader;
  Lines lines;
  Str255 spare;
  EXPECT_TRUE(OpenText(path.c_str(), reader));
  // The cap of 1000 lines ends the loop even if atEnd is never set; the comparison then fails
  // instead of the test hanging.
  while (!reader.atEnd && lines.size() < 1000) {
    // The text is copied into a string within this statement, while the value returned by ReadLine
    // still exists and before the next call can reuse spare.
    std::string line(views ? ReadLineView(reader, spare) : ReadLine(reader).view());
    // atEnd is taken after the read, which is how {"", 1} records the empty line behind a closing
    // line end.
    lines.emplace_back(line, reader.atEnd);
  }
  EXPECT_TRUE(CloseText(reader));
  EXPECT_EQ(reader.handle, INVALID_HANDLE_VALUE);
  return lines;
}

struct LineCase {
  const char* label;
  std::string bytes;
  Lines lines;
};

// ReadLine and ReadLineView: the same lines.
TEST(TextReader, SplitsLinesAtCarriageReturns) {
  const std::string a255(255, 'a');
  // An empty file gives no lines because atEnd is already set by opening it. In the long case with
  // line feeds only, 400 characters remain once the LF is dropped, and the cut at 255 keeps 200 x
  // and 55 y. The block cases place the CR at index kBlock - 1 or kBlock; their expected 255
  // characters need a block of at least 256 bytes.
  const LineCase cases[] = {
      {"CR LF lines", "a\r\nb\r\n", {{"a", 0}, {"b", 0}, {"", 1}}},
      {"last line without end", "a\r\nb", {{"a", 0}, {"b", 1}}},
      {"bare CR", "a\rb\r", {{"a", 0}, {"b", 0}, {"", 1}}},
      {"line feeds only", "a\nb\nc\n", {{"abc", 1}}},
      {"line feeds only, long", std::string(200, 'x') + "\n" + std::string(200, 'y'),
       {{std::string(200, 'x') + std::string(55, 'y'), 1}}},
      {"empty file", "", {}},
      {"empty lines", "\r\n\r\n", {{"", 0}, {"", 0}, {"", 1}}},
      {"LF before CR", "a\n\rb", {{"a", 0}, {"b", 1}}},
      {"LF inside a line", "a\r\nb\nc\r\n\nd\r", {{"a", 0}, {"bc", 0}, {"d", 0}, {"", 1}}},
      {"two LFs before a line", "a\r\n\nb\r", {{"a", 0}, {"b", 0}, {"", 1}}},
      {"255 and 256 characters", a255 + "\r\n" + a255 + "b\r\n", {{a255, 0}, {a255, 0}, {"", 1}}},
      {"NUL is a character", "a\0b\r"s, {{"a\0b"s, 0}, {"", 1}}},
      {"long line cut but consumed", std::string(300, 'a') + "\r\nz", {{a255, 0}, {"z", 1}}},
      {"line across the block edge", std::string(kBlock - 1, 'q') + "\r\nB", {{std::string(255, 'q'), 0}, {"B", 1}}},
      {"CR as the last byte of a block", std::string(kBlock - 1, 'q') + "\rB", {{std::string(255, 'q'), 0}, {"B", 1}}},
      {"LF as the first byte of a block", std::string(kBlock - 1, 'q') + "\r\n" + std::string(kBlock, 'r') + "\r\n",
       {{std::string(255, 'q'), 0}, {std::string(255, 'r'), 0}, {"", 1}}},
      {"line end at the start of a block", std::string(kBlock, 's') + "\r\nt", {{std::string(255, 's'), 0}, {"t", 1}}},
  };
  xrtest::TempDir dir;
  for (const LineCase& c : cases) {
    std::string path = dir.file("message");
    xrtest::write_file(path, c.bytes);
    // The label is the only thing that tells which row failed, as all rows share one test and one
    // file name.
    EXPECT_EQ(read_all(path, false), c.lines) << c.label;
    EXPECT_EQ(read_all(path, true), c.lines) << c.label << ", as views";
  }
}

TEST(TextReader, OpeningCopiesThePathAndReadsTheFirstBlock) {
  xrtest::TempDir dir;
  std::string path = dir.file("00000001");
  xrtest::write_file(path, "Subject: x\r\n");
  TextReader reader;
  ASSERT_TRUE(OpenText(path.c_str(), reader));
  EXPECT_STREQ(reader.name, path.c_str());
  // "Subject: x" is 10 bytes and CR LF makes 12. The block is loaded by opening, while position 0
  // shows that nothing has been consumed yet.
  EXPECT_EQ(reader.count, 12u);
  EXPECT_EQ(reader.position, 0u);
  EXPECT_EQ(reader.atEnd, 0);
  EXPECT_TRUE(CloseText(reader));
  EXPECT_FALSE(CloseText(reader)) << "closed once";
}

TEST(TextReader, AFileThatCannotBeOpenedIsAtItsEnd) {
  xrtest::TempDir dir;
  TextReader reader;
  EXPECT_FALSE(OpenText(dir.file("missing").c_str(), reader));
  EXPECT_EQ(reader.handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(reader.atEnd, 1);
  // Reading on a reader that never opened must give an empty line, not fail.
  EXPECT_EQ(ReadLine(reader).view(), "");
  EXPECT_FALSE(CloseText(reader));

  std::string folder = dir.folder("sub");
  // The fixture's folder path ends with a slash; without it the name looks like that of a file, so
  // the refusal has to come from what is on disk.
  folder.pop_back();
  EXPECT_FALSE(OpenText(folder.c_str(), reader)) << "folders are not text files";
}

TEST(TextReader, AFileOpenForWritingElsewhereCannotBeOpened) {
  xrtest::TempDir dir;
  std::string path = dir.file("00000002");
  xrtest::write_file(path, "x\r\n");
  // The writer itself shares reading, so a refusal can only come from OpenText not sharing write
  // access.
  HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  TextReader reader;
  EXPECT_FALSE(OpenText(path.c_str(), reader));
  CloseHandle(writer);
  // The same path opens once the writer is closed, which shows that the sharing was the reason for
  // the refusal.
  EXPECT_TRUE(OpenText(path.c_str(), reader));
  CloseText(reader);
}

TEST(TextReader, APathLongerThanTheNameFieldIsCopiedCut) {
  std::string path = "/nowhere/" + std::string(400, 'n');
  TextReader reader;
  EXPECT_FALSE(OpenText(path.c_str(), reader));
  // The path has 9 + 400 = 409 characters; the field keeps the first 260, the 9 of the folder and
  // 251 n. Building a string from it also needs a NUL behind them. The name is filled in although
  // the open fails.
  EXPECT_EQ(std::string(reader.name), path.substr(0, 260));
}

}  // namespace
