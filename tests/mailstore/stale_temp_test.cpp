// Temporary files that a crashed session left in a mail folder: the next listing of the
// folder removes those of the mail store's own name form that are an hour old, and
// nothing else, on the real list box.
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "mailstore/temp_file.h"
#include "panes_fixture.h"

namespace {

namespace fs = std::filesystem;

// Sets a file's times back by the given seconds, so the listing test gets old files without
// waiting. The name tests try the checker on fixed names and then on a file that CreateTempFile
// really made, which ties the two together. The listing test fills a folder with entries differing
// in name, age and kind, lists it once, and compares both the list box and what is left on disk.
// An entry is aged only after it is made, because writing sets its time anew.
void age(const std::string& path, int seconds) {
  struct utimbuf times {};
  times.actime = times.modtime = std::time(nullptr) - seconds;
  ::utime(path.c_str(), &times);
}

TEST(TempFileName, IsExactlyTheFormTheMailStoreMakes) {
  // The true rows have eight upper-case hex digits between kvt and -tmp. The others miss by
  // little: seven or nine digits, lower case, a G, a letter in front or a different ending.
  struct Row {
    const char* name;
    bool ours;
  } rows[] = {
      {"kvt0123ABCD-tmp", true},   {"kvtFFFFFFFF-tmp", true},  {"kvt0123abcd-tmp", false},
      {"kvt0123ABC-tmp", false},   {"kvt0123ABCDE-tmp", false}, {"kvt0123ABCD-tm", false},
      {"xkvt0123ABCD-tmp", false}, {"kvt0123ABCD.tmp", false}, {"kvt1A2B.tmp", false},
      {"00000001", false},         {"12345678", false},        {"SEQ", false},
      {"NoMark", false},           {"", false},                {"kvt0123ABGD-tmp", false},
  };
  for (const Row& row : rows) EXPECT_EQ(IsTempFileName(row.name), row.ours ? TRUE : FALSE) << row.name;
}

TEST(TempFileName, NewFilesHaveTheFormAndAreTheOwnersAlone) {
  xrtest::TempDir dir;
  CHAR path[TempPathSize];
  HANDLE file = CreateTempFile(dir.path().c_str(), nullptr, path);
  // Stops the test here on failure, since the path is used below only for a file that exists.
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  std::string name = fs::path(path).filename().string();
  EXPECT_TRUE(IsTempFileName(name.c_str())) << name;
  struct stat st {};
  ASSERT_EQ(::stat(path, &st), 0);
  // The mask drops the file type and keeps the permission and set-id bits, so any access for group
  // or others fails.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

class StaleTempTest : public xrtest::PanesTest {
 protected:
  std::string folder = store.folder("priv");
};

TEST_F(StaleTempTest, TheListingRemovesOnlyItsOwnOldTemporaryFiles) {
  // All files hold the same whole message, so content cannot explain why one is removed and
  // another kept.
  const std::string message = "Subject: s\r\nStatus: Read\r\n\r\nbody\r\n";
  struct Entry {
    const char* name;
    // The limit is 3600 seconds: 3700 is removed and 600 stays.
    int ageSeconds;
    // A directory stays even when both its name and its age would fit.
    bool folder;
    bool removed;
  } entries[] = {
      {"kvt0000ABCD-tmp", 7200, false, true},   {"kvt0000ABCE-tmp", 3700, false, true},
      {"kvt0000ABCF-tmp", 600, false, false},   {"kvt0000AB00-tmp", 7200, true, false},
      {"00000001", 7200, false, false},         {"12345678", 90000, false, false},
      {"kvt0000abcd-tmp", 7200, false, false},  {"kvt1A2B.tmp", 7200, false, false},
      {"xkvt0000ABCD-tmp", 7200, false, false}, {"notes", 7200, false, false},
  };
  for (const Entry& e : entries) {
    std::string path = folder + e.name;
    if (e.folder) fs::create_directory(path);
    else xrtest::write_file(path, message);
    age(path, e.ageSeconds);
  }
  fill_and_list();
  // Entries kept on disk need not be listed: notes and the young temporary file stay but do not
  // appear.
  EXPECT_EQ(listed(), (std::vector<std::string>{"00000001", "12345678"}));
  for (const Entry& e : entries) EXPECT_EQ(fs::exists(folder + e.name), !e.removed) << e.name;
}

}  // namespace
