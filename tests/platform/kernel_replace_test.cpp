// ReplaceFileA and the rename rules of MoveFileExA that the mail store builds on: a
// replacement keeps the replaced file's mode, owner and group, and needs a regular
// replaced file that is not read-only; a move without MOVEFILE_REPLACE_EXISTING never
// replaces, and one across file systems is refused with ERROR_NOT_SAME_DEVICE.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "platform/win32.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;

// Uses lstat, so a link is described itself and not its target. The result of the call is not
// checked: for a missing path the structure stays zeroed, and S_ISDIR on its mode is then false,
// which the test with /dev/shm uses to skip a folder that isn't there.
struct stat stat_of(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

// The null after the two names means that no backup of the replaced file is asked for.
BOOL replace(const std::string& replaced, const std::string& replacement, DWORD flags = 0) {
  return ReplaceFileA(replaced.c_str(), replacement.c_str(), nullptr, flags, nullptr, nullptr);
}

TEST(KernelReplaceFile, TheReplacementTakesThePlaceModeAndOwner) {
  xrtest::TempDir dir;
  std::string old = dir.file("old"), fresh = dir.file("fresh");
  xrtest::write_file(old, "old text");
  ::chmod(old.c_str(), 0640);
  // Only root may give a file away, so the owner and group are set and checked only then; the mode
  // and the content are checked for every user.
  bool root = ::geteuid() == 0;
  if (root) ::chown(old.c_str(), 65534, 8);
  xrtest::write_file(fresh, "new text");
  ::chmod(fresh.c_str(), 0600);
  EXPECT_TRUE(replace(old, fresh, REPLACEFILE_WRITE_THROUGH));
  EXPECT_FALSE(xrtest::file_exists(fresh));
  EXPECT_EQ(xrtest::read_file(old), "new text");
  struct stat st = stat_of(old);
  // The replacement was 0600 and the replaced file 0640, so the result shows which one the mode
  // came from. The mask 07777 also takes in the set-id and sticky bits, none of which may appear.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 8u);
  }
}

TEST(KernelReplaceFile, RefusesWhatIsNoWritableFile) {
  struct Row {
    const char* label;
    // Builds the obstacle at the replaced path. Only the link row uses the second path, as the
    // target of its link, to show that a refusal doesn't touch the file behind it either.
    void (*make)(const std::string& replaced, const std::string& other);
    DWORD error;
  } rows[] = {
      {"missing", [](const std::string&, const std::string&) {}, ERROR_FILE_NOT_FOUND},
      {"read-only",
       [](const std::string& r, const std::string&) {
         xrtest::write_file(r, "kept");
         ::chmod(r.c_str(), 0444);
       },
       ERROR_ACCESS_DENIED},
      {"a link",
       [](const std::string& r, const std::string& o) {
         xrtest::write_file(o, "kept");
         fs::create_symlink(o, r);
       },
       ERROR_ACCESS_DENIED},
      {"a folder", [](const std::string& r, const std::string&) { fs::create_directory(r); }, ERROR_ACCESS_DENIED},
  };
  for (const Row& row : rows) {
    xrtest::TempDir dir;
    std::string replaced = dir.file("r"), replacement = dir.file("new"), other = dir.file("other");
    row.make(replaced, other);
    xrtest::write_file(replacement, "new");
    EXPECT_FALSE(replace(replaced, replacement)) << row.label;
    EXPECT_EQ(GetLastError(), row.error) << row.label;
    EXPECT_EQ(xrtest::read_file(replacement), "new") << row.label;
    // This follows links, so the link row is read through to its target as well, while the missing
    // path and the folder are passed over.
    if (fs::is_regular_file(replaced)) {
      EXPECT_EQ(xrtest::read_file(replaced), "kept") << row.label;
    }
    if (xrtest::file_exists(other)) {
      EXPECT_EQ(xrtest::read_file(other), "kept") << row.label;
    }
  }
  // Now the other side is missing: the replaced file is fine but there is no replacement. The
  // error differs from the one in the "missing" row, and the old file must keep both its name and
  // its content.
  xrtest::TempDir dir;
  xrtest::write_file(dir.file("r"), "kept");
  EXPECT_FALSE(replace(dir.file("r"), dir.file("none")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNABLE_TO_MOVE_REPLACEMENT));
  EXPECT_EQ(xrtest::read_file(dir.file("r")), "kept");
}

TEST(KernelMoveFile, NeverReplacesWithoutBeingAskedAndMovesLinksAsLinks) {
  xrtest::TempDir dir;
  std::string a = dir.file("a"), b = dir.file("b"), link = dir.file("link");
  xrtest::write_file(a, "a");
  fs::create_directory(b);
  EXPECT_FALSE(MoveFileExA(a.c_str(), b.c_str(), MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "a folder";
  fs::remove(b);
  // POSIX rename reports success and does nothing when both names belong to the same file. A move
  // that relied on it alone would return TRUE with both names still there, so this case needs a
  // refusal of its own.
  fs::create_hard_link(a, b);
  EXPECT_FALSE(MoveFileExA(a.c_str(), b.c_str(), 0)) << "another name of the same file";
  EXPECT_TRUE(xrtest::file_exists(a));
  fs::remove(b);
  fs::create_symlink(a, link);
  // With b removed the target is free, so the move succeeds. It has to rename the link itself: b
  // is then a link, and the file a is still in place with its text.
  EXPECT_TRUE(MoveFileExA(link.c_str(), b.c_str(), MOVEFILE_WRITE_THROUGH));
  EXPECT_TRUE(fs::is_symlink(b));
  EXPECT_EQ(xrtest::read_file(a), "a");
}

// On a second file system when the machine has one at hand (tmpfs at /dev/shm), else the
// refusal as the fault injection makes it.
TEST(KernelMoveFile, AcrossFileSystemsIsRefusedWithTheDevice) {
  xrtest::TempDir dir;
  std::string a = dir.file("a");
  xrtest::write_file(a, "a");
  struct stat here = stat_of(dir.path()), shm = stat_of("/dev/shm");
  // The process id keeps the names of parallel test runs apart in this shared folder.
  std::string elsewhere = "/dev/shm/xr-move-" + std::to_string(::getpid());
  // Differing device numbers prove that the two folders are on separate file systems; otherwise
  // the move would be an ordinary rename and would succeed.
  if (S_ISDIR(shm.st_mode) && shm.st_dev != here.st_dev) {
    EXPECT_FALSE(MoveFileExA(a.c_str(), elsewhere.c_str(), MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SAME_DEVICE));
    EXPECT_FALSE(xrtest::file_exists(elsewhere));
  }
  platform::testing::clear_write_faults();
  // The target b lies in the same folder as a, so the refusal can come only from the injected
  // fault. The faults are cleared just before, so that the count of 1 means the next rename, and
  // again afterwards, so that the fault doesn't reach later tests.
  platform::testing::fail_file_step(platform::testing::FileStep::rename, 1, ERROR_NOT_SAME_DEVICE);
  EXPECT_FALSE(MoveFileExA(a.c_str(), dir.file("b").c_str(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SAME_DEVICE));
  platform::testing::clear_write_faults();
  EXPECT_EQ(xrtest::read_file(a), "a");
  EXPECT_FALSE(xrtest::file_exists(dir.file("b")));
}

}  // namespace
