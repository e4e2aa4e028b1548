// LockFileEx and UnlockFileEx: whole-file locks per handle, exclusive and shared, failing
// at once or waiting, released by UnlockFileEx, by CloseHandle and by the end of the
// process; seen by another program's flock(2) and by its fcntl(2) and lockf(3) record
// locks, and on folders opened as such.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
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

// A record lock on the whole file, as fcntl programs take it: 0 when had.
int record(int fd, short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  return ::fcntl(fd, F_SETLK, &range);
}

using xrtest::ChildEnd;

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

// Another program that locks with fcntl or lockf, as delivery agents do, holding its lock
// in a child process: which of its locks keep the handle's lock out, and whether the
// handle's lock keeps that program's lock out in turn.
TEST_F(KernelLocks, AnotherProgramsRecordLockMeetsTheLock) {
  struct Row {
    const char* label;
    int openFlags;                      // the other program's open
    std::function<int(int fd)> take;    // its lock, without waiting: 0 when had
    DWORD access;                       // the handle's
    bool keepsUsOut, weKeepItOut;
  } rows[] = {
      {"fcntl write lock, our handle reads", O_RDWR, [](int fd) { return record(fd, F_WRLCK); }, GENERIC_READ, true, true},
      {"fcntl write lock, our handle writes", O_RDWR, [](int fd) { return record(fd, F_WRLCK); },
       GENERIC_READ | GENERIC_WRITE, true, true},
      {"lockf", O_RDWR, [](int fd) { return ::lockf(fd, F_TLOCK, 0); }, GENERIC_READ, true, true},
      {"fcntl read lock, our handle reads", O_RDONLY, [](int fd) { return record(fd, F_RDLCK); }, GENERIC_READ, false,
       false},
      {"fcntl read lock, our handle writes", O_RDONLY, [](int fd) { return record(fd, F_RDLCK); },
       GENERIC_READ | GENERIC_WRITE, true, true},
  };
  for (const Row& row : rows) {
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    int child = xrtest::start_child([&] {
      int fd = ::open(path.c_str(), row.openFlags);
      char answer = row.take(fd) == 0 ? 'y' : 'n';
      ::write(ready[1], &answer, 1);
      ::read(done[0], &answer, 1);
      return true;
    });
    char had = 0;
    ASSERT_EQ(::read(ready[0], &had, 1), 1);
    EXPECT_EQ(had, 'y') << row.label;
    xrtest::FileHandle a(xrtest::open_file(path, row.access, Share, OPEN_EXISTING));
    SetLastError(0);
    EXPECT_EQ(lock(a.get(), Exclusive), row.keepsUsOut ? FALSE : TRUE) << row.label;
    if (row.keepsUsOut) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LOCK_VIOLATION)) << row.label;
    }
    ::write(done[1], "x", 1);
    EXPECT_EQ(xrtest::wait_child(child), xrtest::ChildEnd::finished);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);

    // Now the handle holds the lock (nobody else does) and the other program asks.
    unlock(a.get());
    ASSERT_TRUE(lock(a.get(), Exclusive)) << row.label;
    ChildEnd asked = xrtest::run_in_child([&] { return row.take(::open(path.c_str(), row.openFlags)) == 0; });
    EXPECT_EQ(asked, row.weKeepItOut ? ChildEnd::failed : ChildEnd::finished) << row.label;
    EXPECT_TRUE(unlock(a.get())) << row.label;
    EXPECT_EQ(xrtest::run_in_child([&] { return row.take(::open(path.c_str(), row.openFlags)) == 0; }),
              ChildEnd::finished)
        << row.label << ": after UnlockFileEx";
  }
}

// A record lock must fit the handle's access; whatever a handle may do, its locks behave
// as above: handles that only write share a shared lock and are kept apart by exclusive
// ones.
TEST_F(KernelLocks, HandlesThatOnlyWriteLockAsOthersDo) {
  auto writer = [&] { return xrtest::open_file(path, GENERIC_WRITE, Share, OPEN_EXISTING); };
  {
    xrtest::FileHandle a(writer()), b(writer());
    EXPECT_TRUE(lock(a.get(), Shared));
    EXPECT_TRUE(lock(b.get(), Shared)) << "two shared locks";
  }
  xrtest::FileHandle a(writer()), b(writer());
  EXPECT_TRUE(lock(a.get(), Exclusive));
  EXPECT_FALSE(lock(b.get(), Exclusive));
  EXPECT_EQ(xrtest::run_in_child([&] { return record(::open(path.c_str(), O_RDWR), F_WRLCK) == 0; }), ChildEnd::failed)
      << "an fcntl program is kept out";
}

TEST_F(KernelLocks, AProcessThatEndsLeavesNoLockBehind) {
  int child = xrtest::start_child([&] {
    HANDLE h = open();
    // Waiting: the parent's probe below may hold the lock at the moment the child asks.
    if (!lock(h, LOCKFILE_EXCLUSIVE_LOCK)) return false;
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
  EXPECT_EQ(xrtest::wait_child(child), xrtest::ChildEnd::killed);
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
