// The rights of this process, not the owner's write bit alone: a file this process may
// not write (another user's) carries FILE_ATTRIBUTE_READONLY wherever attributes are
// reported, and is neither replaced by ReplaceFileA nor rewritten as a profile, so that
// nobody takes over another user's file by renaming a copy of their own over it; DELETE
// access is had only where the entry may go. Each case runs as a second, unprivileged
// user on files given to a third id.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "support/fixtures.h"
#include "support/other_user.h"
#include "tests/platform/kernel_helpers.h"

namespace {

using xrtest::OtherGroup;
using xrtest::OtherUser;
using xrtest::SecondOwner;
using xrtest::SharedGroup;

// Mismatches the child finds, printed where the test's output shows them.
struct Checks {
  const char* label;
  bool ok = true;
  // A mismatch is printed and the checks go on, so one run shows everything that is wrong for a
  // row. Nothing sets ok back to true, and the child hands it back as its result.
  void expect(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "%s: %s\n", label, what);
    ok = false;
  }
};

struct stat stat_of(const std::string& path) {
  // Zeroed first because the result of lstat is not looked at: for a missing path st_uid reads 0.
  // A symbolic link is described itself, not its target.
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

// INVALID_FILE_ATTRIBUTES has every bit set, so testing the read-only bit alone would take a
// failed query for a read-only file.
bool read_only(DWORD attributes) { return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY); }

// Whether the folder's listing reports `name` read-only: 1 or 0, -1 when it lists no such entry.
int listed_read_only(const std::string& folder, const std::string& name) {
  // Win32 opens a folder through CreateFileA only with FILE_FLAG_BACKUP_SEMANTICS.
  HANDLE dir = CreateFileA(folder.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (dir == INVALID_HANDLE_VALUE) return -1;
  // The entries are read in place through a cast and hold 64-bit fields, hence the alignment.
  alignas(8) BYTE buffer[16384];
  int found = -1;
  // Each call fills the buffer with the next batch of entries; the loop ends when the name was
  // found or the call returns FALSE, which leaves found at -1.
  while (found < 0 && GetFileInformationByHandleEx(dir, FileIdExtdDirectoryInfo, buffer, sizeof buffer)) {
    for (const BYTE* at = buffer;;) {
      const auto* e = reinterpret_cast<const FILE_ID_EXTD_DIR_INFO*>(at);
      std::string entry;
      // FileNameLength counts bytes and the name has no terminating NUL. Cutting each WCHAR to a
      // char is enough for the ASCII names used here.
      for (DWORD i = 0; i < e->FileNameLength / sizeof(WCHAR); ++i) entry += static_cast<char>(e->FileName[i]);
      if (entry == name) found = (e->FileAttributes & FILE_ATTRIBUTE_READONLY) ? 1 : 0;
      // The offset is relative to the current entry and 0 in the last one of the batch, so it must
      // be tested before the step or the loop would stay on that entry for ever.
      if (!e->NextEntryOffset) break;
      at += e->NextEntryOffset;
    }
  }
  CloseHandle(dir);
  return found;
}

TEST(KernelRights, AFileThisProcessMayNotWriteIsReadOnlyAndNeverReplaced) {
  if (!xrtest::can_become_other_user()) GTEST_SKIP() << "only root may run a piece as another user";
  struct Row {
    const char* label;
    // The mode is read for the class the process falls in: 0664 gives a member of SharedGroup the
    // group's 6 and so writing, anyone else the last 4 and so reading only. An owner with 0444 may
    // not write either.
    unsigned owner, group, mode;
    std::vector<unsigned> groups;  // the process's supplementary groups
    bool writable;
  } rows[] = {
      {"another user's file, 0644", SecondOwner, SecondOwner, 0644, {}, false},
      {"another user's file, 0664, the process in its group", SecondOwner, SharedGroup, 0664, {SharedGroup}, true},
      {"another user's file, 0664, the process not in its group", SecondOwner, SharedGroup, 0664, {}, false},
      {"another user's file, 0666", SecondOwner, SecondOwner, 0666, {}, true},
      {"the process's own file, 0644", OtherUser, OtherGroup, 0644, {}, true},
      {"the process's own file, 0444", OtherUser, OtherGroup, 0444, {}, false},
  };
  xrtest::TempDir dir;
  // The child creates its replacement file here, and renaming needs write access to the folder.
  // With 0777 a refusal comes from the file's own rights.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const std::string path = dir.file("00000001"), profile = dir.file("xr.ini");
  const std::string text = "Subject: s\r\n\r\nbody\r\n", settings = "[XR]\r\nA=100\r\n";
  for (const Row& row : rows) {
    // Written anew for each row, because a row with writable set leaves both files changed.
    xrtest::write_file(path, text);
    xrtest::write_file(profile, settings);
    ASSERT_TRUE(xrtest::give(path, row.owner, row.group, row.mode));
    ASSERT_TRUE(xrtest::give(profile, row.owner, row.group, row.mode));
    xrtest::ChildEnd end = xrtest::run_as_other_user(
        [&] {
          Checks c{row.label};
          // The two flags must be opposites: for another user's 0644 file writable is false, so
          // read_only has to be true.
          c.expect(read_only(GetFileAttributesA(path.c_str())) != row.writable, "GetFileAttributesA");
          WIN32_FIND_DATAA found;
          HANDLE search = FindFirstFileA(path.c_str(), &found);
          c.expect(search != INVALID_HANDLE_VALUE && read_only(found.dwFileAttributes) != row.writable, "FindFirstFileA");
          FindClose(search);
          xrtest::FileHandle reading(xrtest::open_file(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING));
          BY_HANDLE_FILE_INFORMATION info{};
          c.expect(GetFileInformationByHandle(reading.get(), &info) && read_only(info.dwFileAttributes) != row.writable,
                   "GetFileInformationByHandle");
          FILE_BASIC_INFO basic{};
          c.expect(GetFileInformationByHandleEx(reading.get(), FileBasicInfo, &basic, sizeof basic) &&
                       read_only(basic.FileAttributes) != row.writable,
                   "GetFileInformationByHandleEx, FileBasicInfo");
          // Closed before the replacement below, so that the share mode of this handle has no part
          // in its outcome.
          reading.close();
          c.expect(listed_read_only(dir.path(), "00000001") == (row.writable ? 0 : 1),
                   "GetFileInformationByHandleEx, the folder's entries");
          const std::string replacement = dir.file("replacement");
          xrtest::write_file(replacement, "a copy of the other user's\r\n");
          // Success moves the replacement over path, so the unlink below then finds nothing; after
          // a refusal it clears the leftover away for the next row.
          BOOL replaced = ReplaceFileA(path.c_str(), replacement.c_str(), nullptr, 0, nullptr, nullptr);
          c.expect(replaced == (row.writable ? TRUE : FALSE), "ReplaceFileA");
          if (!replaced) c.expect(GetLastError() == ERROR_ACCESS_DENIED, "ReplaceFileA's error");
          ::unlink(replacement.c_str());
          BOOL written = WritePrivateProfileStringA("XR", "A", "200", profile.c_str());
          c.expect(written == (row.writable ? TRUE : FALSE), "WritePrivateProfileStringA");
          return c.ok;
        },
        row.groups);
    EXPECT_EQ(end, xrtest::ChildEnd::finished) << row.label;
    // The owner is compared as well as the text, since swapping in an identical copy would keep
    // the text and change only st_uid.
    if (!row.writable) {
      EXPECT_EQ(xrtest::read_file(path), text) << row.label;
      EXPECT_EQ(xrtest::read_file(profile), settings) << row.label;
      EXPECT_EQ(stat_of(path).st_uid, row.owner) << row.label << ": still its owner's";
      EXPECT_EQ(stat_of(profile).st_uid, row.owner) << row.label << ": still its owner's";
    }
  }
}

// DELETE access is had exactly where the entry may then be removed: the folder's write
// right and the sticky rule, as the removal itself finds them.
TEST(KernelRights, DeleteAccessIsHadWhereTheEntryMayGo) {
  if (!xrtest::can_become_other_user()) GTEST_SKIP() << "only root may run a piece as another user";
  struct Row {
    const char* label;
    // The file itself is always 0644, as its mode does not decide removal. Under 01777 the entry
    // may go only if the process owns the file or the folder, which the last three rows try in
    // turn.
    unsigned folderOwner, folderGroup, folderMode, fileOwner;
    std::vector<unsigned> groups;
    bool removable;
  } rows[] = {
      {"the process's file in a folder everyone may change", SecondOwner, SecondOwner, 0777, OtherUser, {}, true},
      {"another user's file in a folder everyone may change", SecondOwner, SecondOwner, 0777, SecondOwner, {}, true},
      {"a folder nobody may change", SecondOwner, SecondOwner, 0555, OtherUser, {}, false},
      {"the process's own folder, made unchangeable", OtherUser, OtherGroup, 0555, OtherUser, {}, false},
      {"a group's folder, the process in the group", SecondOwner, SharedGroup, 0775, SecondOwner, {SharedGroup}, true},
      {"a group's folder, the process not in it", SecondOwner, SharedGroup, 0775, OtherUser, {}, false},
      {"a sticky folder, another user's file", SecondOwner, SecondOwner, 01777, SecondOwner, {}, false},
      {"a sticky folder, the process's file", SecondOwner, SecondOwner, 01777, OtherUser, {}, true},
      {"the process's sticky folder, another user's file", OtherUser, OtherGroup, 01777, SecondOwner, {}, true},
  };
  xrtest::TempDir dir;
  // The child may pass through this folder but not change it; the rights under test are those of
  // the folder "f" inside.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  for (const Row& row : rows) {
    // The file name is appended directly, so folder has to end in a separator.
    const std::string folder = dir.folder("f"), path = folder + "00000001";
    xrtest::write_file(path, "message");
    ASSERT_TRUE(xrtest::give(path, row.fileOwner, row.fileOwner == OtherUser ? OtherGroup : SecondOwner, 0644));
    ASSERT_TRUE(xrtest::give(folder, row.folderOwner, row.folderGroup, row.folderMode));
    xrtest::ChildEnd end = xrtest::run_as_other_user(
        [&] {
          Checks c{row.label};
          HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
          c.expect((h != INVALID_HANDLE_VALUE) == row.removable, "the open with DELETE");
          // A handle that was granted must be closed here: the next open does not share deletion
          // and would meet a sharing violation.
          if (h == INVALID_HANDLE_VALUE) c.expect(GetLastError() == ERROR_ACCESS_DENIED, "the open's error");
          else CloseHandle(h);
          // Reading alone asks for no right to remove.
          HANDLE reading = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
          c.expect(reading != INVALID_HANDLE_VALUE, "the open for reading");
          // Closed before the removal, which this handle's share mode would otherwise block.
          CloseHandle(reading);
          c.expect(DeleteFileA(path.c_str()) == (row.removable ? TRUE : FALSE), "the removal agrees");
          return c.ok;
        },
        row.groups);
    EXPECT_EQ(end, xrtest::ChildEnd::finished) << row.label;
    EXPECT_EQ(xrtest::file_exists(path), !row.removable) << row.label;
    ::chmod(folder.c_str(), 0755);
    // Each row builds "f" again with its own owner and mode.
    std::filesystem::remove_all(folder);
  }
}

// A handle with DELETE access and one that does not share deletion keep each other out,
// whichever comes first.
TEST(KernelRights, DeleteAccessMeetsTheShareMode) {
  xrtest::TempDir dir;
  const std::string path = dir.file("m");
  xrtest::write_file(path, "message");
  const DWORD all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  {
    // The block ends this handle's life, so the second half starts with the file unopened.
    xrtest::FileHandle holder(xrtest::open_file(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    ASSERT_TRUE(holder.valid());
    // The newcomer shares everything, yet is refused: the share mode of the handle already open
    // counts against the access asked for.
    EXPECT_EQ(xrtest::open_file(path, GENERIC_READ | DELETE, all, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  }
  xrtest::FileHandle deleting(xrtest::open_file(path, GENERIC_READ | DELETE, all, OPEN_EXISTING));
  ASSERT_TRUE(deleting.valid());
  // Now the order is reversed: the open handle holds DELETE, and sharing reading and writing is
  // not enough.
  EXPECT_EQ(xrtest::open_file(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Differs from the refused open only by FILE_SHARE_DELETE, which shows that this flag alone made
  // the difference.
  xrtest::FileHandle sharing(xrtest::open_file(path, GENERIC_READ, all, OPEN_EXISTING));
  EXPECT_TRUE(sharing.valid()) << "a reader that shares deletion";
}

}  // namespace
