// Directory searches: which names a pattern finds, in which order, with which attributes,
// and the errors for missing folders and empty results.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "support/fixtures.h"

namespace {

// Every name a search yields, in order; checks that it ends the way the platform ends.
std::vector<std::string> search(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA(pattern.c_str(), &data);
  // A search that fails to start gives an empty list, so callers cannot tell a missing folder from
  // no match here; the test of failures checks the error codes instead.
  if (h == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileA has already filled in the first entry, so the name is stored before the next
  // one is asked for.
  do names.emplace_back(data.cFileName);
  while (FindNextFileA(h, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_FALSE(FindNextFileA(h, &data)) << "the end stays the end";
  EXPECT_TRUE(FindClose(h));
  // A closed search handle must be refused the second time.
  EXPECT_FALSE(FindClose(h));
  return names;
}

// Gives each test a fresh folder with thirteen files of five bytes and one empty subfolder. Names
// such as "Zeta" and "zeta" differ only in case, so the file system below must tell them apart.
class KernelFind : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.txt", "A.txt", "a", "B", "_x", "Zeta", "zeta", "c.", ".hidden", "00000010",
                             "00000009", "10", "9"})
      xrtest::write_file(dir.file(name), "12345");
    dir.folder("sub");
  }
  xrtest::TempDir dir;
};

struct PatternCase {
  const char* pattern;
  std::vector<std::string> names;
};

// Names sort by their text with case folded to lower: "10" comes before "9", "_x" before "a", and
// "a" before the longer "A.txt". Where folding makes two names equal, the bytes decide, so "Zeta"
// precedes "zeta".
TEST_F(KernelFind, PatternsFindTheirNamesInListingOrder) {
  const std::vector<std::string> all = {".",   "..", ".hidden", "00000009", "00000010", "10",  "9",    "_x",
                                        "a",   "A.txt", "B",    "b.txt",    "c.",       "sub", "Zeta", "zeta"};
  // "*.*" finds names without a dot too, and for the same reason "b*.*" finds "B". "*." finds only
  // names without a dot, plus the two folder entries, and so leaves out "c." and ".hidden". A
  // question mark stands for one character, a dot included: "a?txt" finds "A.txt", while
  // "0000000?" misses "00000010" because its seventh character is 1.
  const PatternCase cases[] = {
      {"*", all},
      {"*.*", all},
      {"*.", {".", "..", "00000009", "00000010", "10", "9", "_x", "a", "B", "sub", "Zeta", "zeta"}},
      {"*.TXT", {"A.txt", "b.txt"}},
      {"a?txt", {"A.txt"}},
      {"0000000?", {"00000009"}},
      {"*eta", {"Zeta", "zeta"}},
      {"b*.*", {"B", "b.txt"}},
      {"sub", {"sub"}},
      {"b.txt", {"b.txt"}},
      {"*.zzz", {}},
      {"missing", {}},
  };
  for (const PatternCase& c : cases) EXPECT_EQ(search(dir.file(c.pattern)), c.names) << c.pattern;
}

TEST_F(KernelFind, EntriesCarryAttributesSizesAndTimes) {
  ::chmod(dir.file("a").c_str(), 0444);
  // 2000-01-01 00:00:00 UTC.
  timespec times[2] = {{946684800, 0}, {946684800, 0}};
  ::utimensat(AT_FDCWD, dir.file("b.txt").c_str(), times, 0);
  // The file whose write permission was removed is expected to carry NORMAL and READONLY together,
  // and a folder reports size 0.
  struct Row {
    const char* name;
    DWORD attributes;
    DWORD size;
  } rows[] = {
      {"sub", FILE_ATTRIBUTE_DIRECTORY, 0},
      {"b.txt", FILE_ATTRIBUTE_NORMAL, 5},
      {"a", FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_READONLY, 5},
  };
  for (const Row& row : rows) {
    WIN32_FIND_DATAA data;
    // A name without wildcards is a pattern that finds just that entry, which makes this a way to
    // look up one file.
    HANDLE h = FindFirstFileA(dir.file(row.name).c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << row.name;
    EXPECT_EQ(data.dwFileAttributes, row.attributes) << row.name;
    EXPECT_EQ(data.nFileSizeLow, row.size) << row.name;
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_STREQ(data.cFileName, row.name);
    if (std::string(row.name) == "b.txt") {
      // Joins the two halves into one count. From 1601 to 1970 are 11644473600 seconds; adding
      // 946684800 gives 12591158400, and ten million ticks a second make it 125911584000000000.
      uint64_t t = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
      EXPECT_EQ(t, 125911584000000000ull) << "100 ns ticks since 1601";
    }
    FindClose(h);
  }
}

// A pattern below something that is not a folder, be it missing or a plain file like "b.txt",
// reports ERROR_PATH_NOT_FOUND. Once the folder exists, finding nothing in it is
// ERROR_FILE_NOT_FOUND, also for "sub/", which names no entry.
TEST_F(KernelFind, FailuresTellAMissingFolderFromAnEmptyResult) {
  struct Row {
    std::string pattern;
    DWORD error;
  } rows[] = {
      {dir.file("nowhere/*.*"), ERROR_PATH_NOT_FOUND},
      {dir.file("b.txt/*"), ERROR_PATH_NOT_FOUND},
      {dir.file("*.zzz"), ERROR_FILE_NOT_FOUND},
      {dir.file("missing"), ERROR_FILE_NOT_FOUND},
      {dir.file("sub/"), ERROR_FILE_NOT_FOUND},
  };
  for (const Row& row : rows) {
    WIN32_FIND_DATAA data;
    EXPECT_EQ(FindFirstFileA(row.pattern.c_str(), &data), INVALID_HANDLE_VALUE) << row.pattern;
    EXPECT_EQ(GetLastError(), row.error) << row.pattern;
  }
}

TEST_F(KernelFind, APatternWithoutFolderSearchesTheCurrentOne) {
  char previous[4096];
  ASSERT_TRUE(::getcwd(previous, sizeof previous));
  // The current folder belongs to the whole process, so both searches only collect their results,
  // and the old folder is restored before anything is compared.
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  std::vector<std::string> found = search("*.txt");
  std::vector<std::string> single = search("sub");
  ASSERT_EQ(::chdir(previous), 0);
  EXPECT_EQ(found, (std::vector<std::string>{"A.txt", "b.txt"}));
  EXPECT_EQ(single, (std::vector<std::string>{"sub"}));
}

TEST_F(KernelFind, EntriesRemovedDuringASearchArePassedOver) {
  WIN32_FIND_DATAA data;
  // Matches "00000009" and "00000010". The second is removed after the first was handed out, so
  // the search must notice that it is gone and go straight to its end.
  HANDLE h = FindFirstFileA(dir.file("0*").c_str(), &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "00000009");
  ::unlink(dir.file("00000010").c_str());
  EXPECT_FALSE(FindNextFileA(h, &data)) << "an entry that went is passed over";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  FindClose(h);
}

// A folder being listed has its files opened through the search's own descriptor of it;
// every answer is the one the path gives without a search.
TEST_F(KernelFind, FilesOfAFolderBeingListedOpenAsWithoutTheSearch) {
  struct OpenCase {
    const char* name;
    DWORD access, creation;
    DWORD error;  // ERROR_SUCCESS: the open succeeds
  };
  // "sub/missing" has an existing folder above it, so it is the file that is not found, not the
  // path.
  const OpenCase cases[] = {
      {"a", GENERIC_READ, OPEN_EXISTING, ERROR_SUCCESS},
      {"missing", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {"sub", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {"sub/missing", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {"a", GENERIC_WRITE, CREATE_NEW, ERROR_FILE_EXISTS},
      {"made", GENERIC_WRITE, CREATE_NEW, ERROR_SUCCESS},
  };
  // The same table runs first without a search and then during one, so any difference shows up as
  // a failure labelled with the search.
  for (bool searching : {false, true}) {
    WIN32_FIND_DATAA data;
    HANDLE search = searching ? FindFirstFileA(dir.file("*").c_str(), &data) : INVALID_HANDLE_VALUE;
    ASSERT_EQ(search != INVALID_HANDLE_VALUE, searching);
    for (const OpenCase& c : cases) {
      std::string label = std::string(c.name) + (searching ? " during a search" : "");
      // Opened with share mode 0 and closed before the next row, so that no row meets a handle
      // left by an earlier one.
      HANDLE h = CreateFileA(dir.file(c.name).c_str(), c.access, 0, nullptr, c.creation, 0, nullptr);
      // Saved at once, before the checks and the closing below can change it.
      DWORD error = GetLastError();
      EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.error == ERROR_SUCCESS) << label;
      if (h == INVALID_HANDLE_VALUE) {
        EXPECT_EQ(error, c.error) << label;
      } else {
        EXPECT_TRUE(CloseHandle(h)) << label;
      }
    }
    // Looks the new file up by its path. It is then removed, because CREATE_NEW in the second
    // round would otherwise find it and fail.
    struct stat st {};
    EXPECT_EQ(::stat(dir.file("made").c_str(), &st), 0) << "created in the listed folder";
    ::unlink(dir.file("made").c_str());
    if (searching) FindClose(search);
  }
}

// Names that agree in their first eight characters, folded, are ordered by the rest.
TEST_F(KernelFind, NamesThatShareTheirBeginningsAreListedInOrder) {
  // "00000001", "000000010" and "00000001x" agree in eight characters, so the shorter comes first
  // and then '0' before 'x'. "postfach-A" precedes "Postfach-b" because the folded letters are
  // compared before the case of the P matters.
  const std::vector<std::string> expected = {".",          "..",         "00000001",  "000000010",
                                             "00000001x",  "pos",        "posT",      "Postfach",
                                             "postfach",   "postfach-A", "Postfach-b", "postfach0",
                                             "postfacH1"};
  std::string folder = dir.folder("order");
  // Creates the files in reverse, so a listing that merely followed the order of creation would
  // fail.
  for (auto it = expected.rbegin(); it != expected.rend(); ++it)
    if (*it != "." && *it != "..") xrtest::write_file(folder + *it, "x");
  EXPECT_EQ(search(folder + "*"), expected);
}

}  // namespace
