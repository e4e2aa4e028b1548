// LockFileEx and UnlockFileEx: whole-file flock locks per handle, exclusive and shared,
// failing at once or waiting, released by UnlockFileEx, by CloseHandle and by the end of
// the process; seen by another program's flock(2) and on folders opened as such.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "support/child_process.h"
#include "support/fixtures.h"
#include "tests/platform/kernel_helpers.h"

namespace {

// Locks whole files through LockFileEx and checks who is kept out. The two wrappers pass offset 0
// and the largest length, and the fixture supplies a file and opens a new handle on it for each
// call. Handles opened separately compete even within one process, so most conflicts need only two
// of them; others come from a plain flock descriptor and from a child process.
BOOL lock(HANDLE h, DWORD flags) {
  OVERLAPPED whole{};
  return LockFileEx(h, flags, 0, MAXDWORD, MAXDWORD, &whole);
}

// Names the same range as lock(), since an unlock has to match the range that was locked.
BOOL unlock(HANDLE h) {
  OVERLAPPED whole{};
  return UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &whole);
}

// Fails at once on a conflict, so a wrongly held lock shows up as a failed check and not as a test
// that hangs.
constexpr DWORD Exclusive = LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY;
// There is no flag for a shared lock; it is what remains when the exclusive flag is left out.
constexpr DWORD Shared = LOCKFILE_FAIL_IMMEDIATELY;
constexpr DWORD Share = FILE_SHARE_READ | FILE_SHARE_WRITE;

class KernelLocks : public testing::Test {
 protected:
  xrtest::TempDir dir;
  // Must stay below dir, which it uses: members are initialised in the order of their declaration.
  std::string path = dir.file("m");
  void SetUp() override { xrtest::write_file(path, "message"); }
  HANDLE open() { return xrtest::open_file(path, GENERIC_READ, Share, OPEN_EXISTING); }
};

TEST_F(KernelLocks, OneHandleExcludesAnotherUntilItUnlocksOrCloses) {
  struct Row {
    DWORD first, second;
    bool both;
  } rows[] = {{Exclusive, Exclusive, false}, {Exclusive, Shared, false}, {Shared, Exclusive, false}, {Shared, Shared, true}};
  for (const Row& row : rows) {
    // New handles for each row; their closing at the end of the round drops the locks, so no row
    // affects the next.
    xrtest::FileHandle a(open()), b(open());
    ASSERT_TRUE(lock(a.get(), row.first));
    // Clears the violation left by an earlier row, so the error checked below belongs to this
    // attempt.
    SetLastError(0);
    EXPECT_EQ(lock(b.get(), row.second), row.both ? TRUE : FALSE);
    if (!row.both) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
    }
  }
  xrtest::FileHandle a(open()), b(open());
  ASSERT_TRUE(lock(a.get(), Exclusive));
  EXPECT_TRUE(unlock(a.get()));
  EXPECT_TRUE(lock(b.get(), Exclusive)) << "after UnlockFileEx";
  // Closes while still holding the lock, so the close alone has to release it.
  b.close();
  EXPECT_TRUE(lock(a.get(), Exclusive)) << "after CloseHandle";
}

TEST_F(KernelLocks, AnotherProgramsFlockMeetsTheLock) {
  xrtest::FileHandle a(open());
  ASSERT_TRUE(lock(a.get(), Exclusive));
  int fd = ::open(path.c_str(), O_RDONLY);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
  unlock(a.get());
  // The descriptor that was refused gets the lock once the handle gives it up, and then keeps the
  // handle b out in turn.
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  xrtest::FileHandle b(open());
  EXPECT_FALSE(lock(b.get(), Exclusive)) << "the other program's lock";
  ::close(fd);
}

TEST_F(KernelLocks, AProcessThatEndsLeavesNoLockBehind) {
  int child = xrtest::start_child([&] {
    HANDLE h = open();
    lock(h, Exclusive);
    ::pause();
    return true;
  });
  xrtest::FileHandle a(open());
  // The child holds the lock once it is running; a waiting lock returns when it dies.
  while (lock(a.get(), Exclusive)) {
    unlock(a.get());
    ::usleep(1000);
  }
  ::kill(child, SIGKILL);
  // Waits until the child is gone, so the lock below is tried only after its end.
  EXPECT_EQ(xrtest::wait_child(child), xrtest::ChildEnd::killed);
  // Leaves out LOCKFILE_FAIL_IMMEDIATELY, so this call would block if the child's lock had
  // outlived it.
  EXPECT_TRUE(lock(a.get(), LOCKFILE_EXCLUSIVE_LOCK)) << "waits for nobody";
}

TEST_F(KernelLocks, FoldersOpenedAsFoldersCanBeLocked) {
  std::string folder = dir.folder("f");
  HANDLE refused = xrtest::open_file(folder, GENERIC_READ, Share, OPEN_EXISTING);
  EXPECT_EQ(refused, INVALID_HANDLE_VALUE) << "a folder is no file";
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileA open a folder; the plain open above is
  // refused.
  xrtest::FileHandle a(CreateFileA(folder.c_str(), GENERIC_READ, Share, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  xrtest::FileHandle b(CreateFileA(folder.c_str(), GENERIC_READ, Share, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  ASSERT_TRUE(a.valid() && b.valid());
  EXPECT_TRUE(lock(a.get(), Exclusive));
  EXPECT_FALSE(lock(b.get(), Exclusive));
  char byte;
  DWORD read = 0;
  EXPECT_FALSE(ReadFile(a.get(), &byte, 1, &read, nullptr)) << "a folder reads nothing";
}

TEST_F(KernelLocks, OnlyTheWholeFileFromItsStart) {
  xrtest::FileHandle a(open());
  OVERLAPPED at{};
  // Asks for one byte at offset 10 instead of the whole file, which is refused as a bad parameter.
  at.Offset = 10;
  EXPECT_FALSE(LockFileEx(a.get(), Exclusive, 0, 1, 0, &at));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(LockFileEx(a.get(), Exclusive, 0, 1, 0, nullptr));
  EXPECT_FALSE(lock(INVALID_HANDLE_VALUE, Exclusive));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
