// The temporary folder and temporary file names.
#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "support/fixtures.h"

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied into a string before the change, because setenv may invalidate the
  // pointer getenv returned. A null value unsets the variable for the scope.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old, m_had = true;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  // m_had keeps a variable that was unset apart from one that was set but empty, so each goes back
  // to the state it had.
  ~ScopedEnv() {
    if (m_had) ::setenv(m_name, m_old.c_str(), 1);
    else ::unsetenv(m_name);
  }

 private:
  // Only the pointer is kept and the destructor uses it again, so the name must outlive the
  // object, as a string literal does.
  const char* m_name;
  std::string m_old;
  bool m_had = false;
};

TEST(KernelTemp, TempPathEndsWithASeparatorAndReportsTheSizeItNeeds) {
  struct Row {
    const char* tmpdir;
    std::string expected;
  } rows[] = {{"/var/tmp", "/var/tmp/"}, {"/var/tmp/", "/var/tmp/"}, {nullptr, "/tmp/"}, {"", "/tmp/"}};
  for (const Row& row : rows) {
    ScopedEnv env("TMPDIR", row.tmpdir);
    char buffer[MAX_PATH];
    DWORD n = GetTempPathA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer, n), row.expected);
    EXPECT_EQ(buffer[n], '\0');
    char small[4] = {'x', 'x', 'x', 'x'};
    // Success returns the length without the NUL, a short buffer gets the length with it: "/tmp/"
    // answers 5 above and 6 here.
    EXPECT_EQ(GetTempPathA(sizeof small, small), row.expected.size() + 1) << "the size with its NUL";
    EXPECT_EQ(small[0], 'x') << "a short buffer is left alone";
  }
}

TEST(KernelTemp, UniqueZeroCreatesNewFilesWithTheirNumbers) {
  xrtest::TempDir dir;
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    char name[MAX_PATH];
    UINT number = GetTempFileNameA(dir.path().c_str(), "kvtmore", 0, name);
    ASSERT_NE(number, 0u);
    char expected[64];
    // Three characters of the prefix reach the name, and the number follows in unpadded upper-case
    // hex, so 26 gives kvt1A.tmp.
    std::snprintf(expected, sizeof expected, "kvt%X.tmp", number);
    EXPECT_EQ(std::string(name), dir.path() + expected);
    EXPECT_TRUE(xrtest::file_exists(name));
    EXPECT_EQ(xrtest::read_file(name), "");
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 20u);
}

TEST(KernelTemp, AFolderWithoutClosingSeparatorGetsOne) {
  xrtest::TempDir dir;
  std::string folder = dir.path();
  folder.pop_back();
  char name[MAX_PATH];
  EXPECT_EQ(GetTempFileNameA(folder.c_str(), "ab", 0x1F, name), 0x1Fu);
  EXPECT_EQ(std::string(name), folder + "/ab1F.tmp");
  EXPECT_FALSE(xrtest::file_exists(name)) << "a given number only forms the name";
}

TEST(KernelTemp, NumbersInUseAreSteppedOver) {
  xrtest::TempDir dir;
  char first[MAX_PATH];
  UINT number = GetTempFileNameA(dir.path().c_str(), "kvt", 0, first);
  ASSERT_NE(number, 0u);
  // Numbers run on from the last one, so the next search meets these files first.
  for (UINT n = number + 1; n < number + 50 && n <= 0xFFFF; ++n) {
    char taken[MAX_PATH];
    GetTempFileNameA(dir.path().c_str(), "kvt", n, taken);
    xrtest::write_file(taken, "taken");
  }
  char name[MAX_PATH];
  UINT next = GetTempFileNameA(dir.path().c_str(), "kvt", 0, name);
  ASSERT_NE(next, 0u);
  // The files in use hold "taken", so empty content shows that the call made a file of its own.
  EXPECT_EQ(xrtest::read_file(name), "") << name << " was a file in use";
  if (number + 50 <= 0xFFFF) {
    EXPECT_EQ(next, number + 50);
  }
}

TEST(KernelTemp, MissingFolderGivesZero) {
  xrtest::TempDir dir;
  char name[MAX_PATH];
  EXPECT_EQ(GetTempFileNameA(dir.file("nowhere").c_str(), "kvt", 0, name), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  std::string long_folder(MAX_PATH, 'd');
  EXPECT_EQ(GetTempFileNameA(long_folder.c_str(), "kvt", 0, name), 0u) << "the name would not fit MAX_PATH";
}

}  // namespace
