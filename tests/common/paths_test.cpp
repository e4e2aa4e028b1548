// ResolvePath's rules for complete, relative and empty values and the closing separator,
// and PathExists for files and folders.
#include <string>

#include <gtest/gtest.h>

#include "common/paths.h"
#include "support/fixtures.h"

namespace {

// Covers the path helpers, first as pure text and then against real files and folders. Reading
// accepts both separators while writing uses only '/', a difference the later ResolvePath rows
// rely on.
TEST(Paths, SeparatorsOfBothKindsAreRecognisedAndSlashIsWritten) {
  EXPECT_EQ(PathSeparator(), '/');
  EXPECT_TRUE(IsPathSeparator('/'));
  EXPECT_TRUE(IsPathSeparator('\\'));
  EXPECT_FALSE(IsPathSeparator(':'));
}

// A value of two or more characters that starts with a separator or a drive replaces the base;
// otherwise it is appended. The closing separator is added only if the result does not already end
// in one of either kind.
TEST(Paths, ResolvePathFollowsTheValue) {
  struct Row {
    const char* base;
    const char* value;
    BOOL closing;
    const char* expected;
  } rows[] = {
      {"/host/", "mail", FALSE, "/host/mail"},
      {"/host/", "mail", TRUE, "/host/mail/"},
      {"/host/", "D:/post", FALSE, "D:/post"},
      {"/host/", "/post", FALSE, "/post"},
      {"/host/", "\\post", TRUE, "\\post/"},  // the separator added is always '/'
      {"/host/", "x", FALSE, "/host/x"},
      {"/host/", "", FALSE, "/host/"},
      {"/host/", "", TRUE, "/host/"},
      {"/host", "", TRUE, "/host/"},
      {"", "", TRUE, "/"},
      {"/host/", "/", FALSE, "/host//"},  // one character is never a complete path
      {"/host/", "mail\\", TRUE, "/host/mail\\"},
      {"/host/", "C:", TRUE, "C:/"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ResolvePath(row.base, row.value, row.closing).view(), std::string_view(row.expected))
        << "'" << row.base << "' + '" << row.value << "'";
}

// 250 characters of base leave room for five of the value, and none for the closing separator.
TEST(Paths, ResolvePathCutsAt255) {
  Str255 base(std::string(250, 'b'));
  EXPECT_EQ(ResolvePath(base, "0123456789", TRUE).view(), std::string(250, 'b') + "01234");
}

TEST(Paths, PathExistsForFilesAndFoldersOnly) {
  xrtest::TempDir dir;
  xrtest::write_file(dir.file("NoMark"), "");
  std::string folder = dir.folder("priv");
  // The folder path comes with a closing separator; it is dropped so that the bare name is tested.
  folder.pop_back();
  struct Row {
    std::string path;
    BOOL exists;
  } rows[] = {
      {dir.file("NoMark"), TRUE},
      {folder, TRUE},
      {dir.file("missing"), FALSE},
      {dir.file("nowhere/NoMark"), FALSE},
      {"", FALSE},
  };
  for (const Row& row : rows) EXPECT_EQ(PathExists(Str255(row.path)), row.exists) << row.path;
}

}  // namespace
