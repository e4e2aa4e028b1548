// LockWhole, LockFolder, OpenLockedFile and StillTheSameFile on the platform's file locks
// and file information.
#include "mailstore/file_lock.h"

namespace {

// Takes exclusive locks by polling and checks that a path still names the file a handle was opened
// on. LockFolder and OpenLockedFile both open first and then lock through LockWhole; the handle
// they return carries the lock, so the caller must close it. OpenLockedFile also ends with
// StillTheSameFile.
constexpr DWORD RetryMilliseconds = 20;

// The index tells a replaced file from the old one; size and write time tell a file rewritten in
// place, which keeps its index.
BOOL SameState(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow && a.nFileSizeHigh == b.nFileSizeHigh &&
         a.nFileSizeLow == b.nFileSizeLow && a.ftLastWriteTime.dwLowDateTime == b.ftLastWriteTime.dwLowDateTime &&
         a.ftLastWriteTime.dwHighDateTime == b.ftLastWriteTime.dwHighDateTime && a.nNumberOfLinks == b.nNumberOfLinks &&
         (a.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == (b.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

BOOL LockWhole(HANDLE file, DWORD patience) {
  // The lock is tried before the patience is checked, so a patience of 0 still makes one attempt.
  // With 50, attempts come at 0, 20, 40 and 60, so the wait can run past the limit by less than
  // one step.
  for (DWORD waited = 0;; waited += RetryMilliseconds) {
    OVERLAPPED whole{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
      return TRUE;
    // Only a lock held elsewhere is worth waiting for; another error fails at once.
    if (GetLastError() != ERROR_LOCK_VIOLATION || waited >= patience) return FALSE;
    Sleep(RetryMilliseconds);
  }
}

HANDLE LockFolder(LPCSTR folder, DWORD patience) {
  // CreateFileA opens a directory only with FILE_FLAG_BACKUP_SEMANTICS.
  HANDLE handle = CreateFileA(folder, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  if (LockWhole(handle, patience)) return handle;
  CloseHandle(handle);
  return INVALID_HANDLE_VALUE;
}

HANDLE OpenLockedFile(LPCSTR path, DWORD patience, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  // The order matters: while the lock was awaited, its holder may have put another file at `path`,
  // leaving this handle on the old one, so the name is compared only once the lock is held.
  if (LockWhole(file, patience) && GetFileInformationByHandle(file, &info) && StillTheSameFile(path, info, TRUE))
    return file;
  CloseHandle(file);
  return INVALID_HANDLE_VALUE;
}

BOOL StillTheSameFile(LPCSTR path, const BY_HANDLE_FILE_INFORMATION& info, BOOL followLinks) {
  // A new handle is needed because an open one stays with its file, whatever happens to the name.
  HANDLE now = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, followLinks ? FILE_ATTRIBUTE_NORMAL : FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (now == INVALID_HANDLE_VALUE) return FALSE;
  BY_HANDLE_FILE_INFORMATION current;
  BOOL same = GetFileInformationByHandle(now, &current) && SameState(current, info);
  CloseHandle(now);
  return same;
}
