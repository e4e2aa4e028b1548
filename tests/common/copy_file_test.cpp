// CopyFileContents: block edges, moves, and what a failure must never do: delete the
// source or leave a cut copy behind.
#include <string>

#include <gtest/gtest.h>

#include "common/copy_file.h"
#include "platform/testing.h"
#include "support/fixtures.h"

namespace {

namespace faults = platform::testing;

// Runs CopyFileContents on real files in a temporary folder and compares its result code with what
// is left on disk. Failures are produced by write faults set through platform::testing, which
// count writes from the last clear. The fixture gives the tests a source and a target path but
// creates neither file, so a test writes what it needs first.
std::string bytes_of_size(size_t n) {
  std::string s(n, '\0');
  // The period 23 does not divide 256, so neighbouring blocks differ: byte 0 is 'A' and byte 256
  // is 'D' (256 % 23 = 3). A repeated or swapped block would therefore show.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('A' + i % 23);
  return s;
}

class CopyFile : public testing::Test {
 protected:
  // The faults are set through free functions and not held by the fixture, so they are cleared on
  // both sides of a test.
  void SetUp() override { faults::clear_write_faults(); }
  void TearDown() override { faults::clear_write_faults(); }
  xrtest::TempDir dir;
  std::string source = dir.file("00000001");
  std::string target = dir.file("00000002");
};

// The counts follow from 256-byte blocks: 512 bytes need two full writes and an empty third one,
// 513 need two full writes and one of a single byte.
TEST_F(CopyFile, CopiesEveryBlockAndStopsAfterTheFirstShortRead) {
  struct Row {
    size_t size;
    int writes;  // the last write carries what the short read delivered, possibly nothing
  } rows[] = {{0, 1}, {1, 1}, {256, 2}, {512, 3}, {513, 3}};
  for (const Row& row : rows) {
    std::string content = bytes_of_size(row.size);
    xrtest::write_file(source, content);
    // This text is longer than the contents of 0 and 1 bytes, so a target that was not truncated
    // would keep a tail.
    xrtest::write_file(target, "an older, longer file that must be replaced entirely");
    // Also restarts the write count, which would otherwise add up over the rows.
    faults::clear_write_faults();
    EXPECT_EQ(CopyFileContents(source.c_str(), target.c_str(), FALSE), Copied) << row.size;
    EXPECT_EQ(faults::write_count(), row.writes) << row.size;
    EXPECT_EQ(xrtest::read_file(target), content) << row.size;
    EXPECT_EQ(xrtest::read_file(source), content) << row.size;
  }
}

TEST_F(CopyFile, MoveDeletesTheSourceAfterTheCopy) {
  xrtest::write_file(source, bytes_of_size(700));
  EXPECT_EQ(CopyFileContents(source.c_str(), target.c_str(), TRUE), CopiedAndSourceDeleted);
  EXPECT_FALSE(xrtest::file_exists(source));
  EXPECT_EQ(xrtest::read_file(target), bytes_of_size(700));
}

// The 513 bytes go out as writes of 256, 256 and 1, so the faults hit the first, a middle and the
// last write; the full disk at 300 bytes falls inside the second block.
TEST_F(CopyFile, AFailedOrShortWriteKeepsTheSourceAndLeavesNoTarget) {
  struct Row {
    const char* label;
    void (*inject)();
  } rows[] = {
      {"second write fails", [] { faults::fail_write(2); }},
      {"first write short", [] { faults::short_write(1, 100); }},
      {"last write short", [] { faults::short_write(3, 0); }},
      {"disk full", [] { faults::fail_writes_after(300); }},
  };
  for (BOOL move : {FALSE, TRUE}) {
    for (const Row& row : rows) {
      xrtest::write_file(source, bytes_of_size(513));
      // Clearing comes after the source is written, so that write number 1 is the copy's own first
      // write.
      faults::clear_write_faults();
      row.inject();
      EXPECT_EQ(CopyFileContents(source.c_str(), target.c_str(), move), CopyFailed) << row.label << " move " << move;
      faults::clear_write_faults();
      EXPECT_EQ(xrtest::read_file(source), bytes_of_size(513)) << row.label;
      EXPECT_FALSE(xrtest::file_exists(target)) << row.label;
    }
  }
}

TEST_F(CopyFile, AMoveWhoseSourceCannotBeDeletedIsACopy) {
  xrtest::write_file(source, "message");
  // Another reader holds the source without allowing its deletion.
  HANDLE holder = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  // The result tells the caller that the source still exists, although a move was asked for.
  EXPECT_EQ(CopyFileContents(source.c_str(), target.c_str(), TRUE), Copied);
  CloseHandle(holder);
  EXPECT_EQ(xrtest::read_file(source), "message");
  EXPECT_EQ(xrtest::read_file(target), "message");
}

// Both calls ask for a move, the case in which a wrong step could cost the source.
TEST_F(CopyFile, NothingHappensWithoutASourceOrATargetFolder) {
  EXPECT_EQ(CopyFileContents(source.c_str(), target.c_str(), TRUE), CopyFailed);
  EXPECT_FALSE(xrtest::file_exists(target)) << "no target for a missing source";
  xrtest::write_file(source, "message");
  EXPECT_EQ(CopyFileContents(source.c_str(), dir.file("gone/00000001").c_str(), TRUE), CopyFailed);
  EXPECT_EQ(xrtest::read_file(source), "message");
}

}  // namespace
