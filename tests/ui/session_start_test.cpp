// What a session's start clears away: the temporary file a profile write leaves when the
// process is killed at its rename, once it is an hour old, and nothing else.
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "mailstore/temp_file.h"
#include "platform/testing.h"
#include "support/centre/centre_fixture.h"
#include "support/child_process.h"

namespace t = platform::testing;
using xrtest::CentreTest;

namespace {

namespace fs = std::filesystem;

// The temporary files of the store's form in the host directory.
std::vector<std::string> temp_files(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (IsTempFileName(name.c_str())) names.push_back(name);
  }
  return names;
}

void age(const std::string& path, long seconds) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  utimbuf times{st.st_atime - seconds, st.st_mtime - seconds};
  ::utime(path.c_str(), &times);
}

class SessionStart : public CentreTest {};

TEST_F(SessionStart, RemovesWhatAProfileWriteKilledAtItsRenameLeftOnceItIsAnHourOld) {
  const std::string settings = dir.file("xr.ini");
  const std::string before = "[XR]\r\nA=120\r\n";
  profile("xr.ini", before);
  // Two writers killed at their rename (the write is the first step, the rename the
  // second): one of two hours ago, one of now, which may be a live session's.
  std::vector<std::string> left;
  for (long hours : {2, 0}) {
    std::vector<std::string> had = temp_files(dir.path());
    xrtest::ChildEnd end = xrtest::run_in_child([&] {
      t::clear_write_faults();
      t::end_process_at_step(2);
      return WritePrivateProfileStringA("XR", "D", "Mail:Archiv", settings.c_str()) == TRUE;
    });
    ASSERT_EQ(end, xrtest::ChildEnd::killed);
    std::vector<std::string> now = temp_files(dir.path());
    ASSERT_EQ(now.size(), had.size() + 1) << "the killed write left its temporary file";
    for (const std::string& name : now)
      if (std::find(had.begin(), had.end(), name) == had.end()) left.push_back(name);
    age(dir.file(left.back()), hours * 3600);
  }
  EXPECT_EQ(xrtest::read_file(settings), before) << "the profile holds its old text";
  // Names that only look alike, as old as the oldest.
  for (const char* name : {"kvt0000000G-tmp", "kvt00000000-tmpx", "kvt00000000.tmp", "notes"}) {
    xrtest::write_file(dir.file(name), "a user's file");
    age(dir.file(name), 2 * 3600);
  }
  run({});
  EXPECT_FALSE(xrtest::file_exists(dir.file(left[0]))) << "two hours old: removed at the start";
  EXPECT_TRUE(xrtest::file_exists(dir.file(left[1]))) << "young: perhaps a live session's";
  for (const char* name : {"kvt0000000G-tmp", "kvt00000000-tmpx", "kvt00000000.tmp", "notes"})
    EXPECT_EQ(xrtest::read_file(dir.file(name)), "a user's file") << name;
  EXPECT_EQ(profile_value("xr.ini", "XR", "S"), "1") << "the session's own writes went on";
}

}  // namespace
