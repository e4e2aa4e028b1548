// LockFileEx and UnlockFileEx as flock(2) locks on the whole file. They are advisory, as
// POSIX locks are: they keep out other programs that take them too (flock(1) included),
// not ones that do not ask. A lock belongs to its handle and goes with it, so a process
// that ends, however it ends, leaves no lock behind.
#include <sys/file.h>

#include <cerrno>

#include "kernel/errors.h"
#include "kernel/objects.h"

using namespace platform::kernel;

namespace {

// The whole file only: the range must start at 0 (any length is taken as "to the end").
bool whole_file(const OVERLAPPED* overlapped) {
  return overlapped && overlapped->Offset == 0 && overlapped->OffsetHigh == 0;
}

// The descriptor behind a handle, taken under the table's lock; -1 when there is none.
int descriptor_of(HANDLE file) {
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  FileObject* f = find_file(objects, file);
  return f ? f->fd.get() : -1;
}

// Retries after a signal; a blocking wait holds no lock of the layer meanwhile.
int flock_retrying(int fd, int operation) {
  int r;
  do r = ::flock(fd, operation);
  while (r != 0 && errno == EINTR);
  return r;
}

}  // namespace

extern "C" BOOL WINAPI LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD, DWORD, LPOVERLAPPED overlapped) {
  if (reserved != 0 || !whole_file(overlapped)) return fail(ERROR_INVALID_PARAMETER, FALSE);
  int fd = descriptor_of(file);
  if (fd < 0) return fail(ERROR_INVALID_HANDLE, FALSE);
  int operation = (flags & LOCKFILE_EXCLUSIVE_LOCK) ? LOCK_EX : LOCK_SH;
  if (flags & LOCKFILE_FAIL_IMMEDIATELY) operation |= LOCK_NB;
  if (flock_retrying(fd, operation) == 0) return TRUE;
  return fail(errno == EWOULDBLOCK ? ERROR_LOCK_VIOLATION : error_from_errno(errno), FALSE);
}

extern "C" BOOL WINAPI UnlockFileEx(HANDLE file, DWORD reserved, DWORD, DWORD, LPOVERLAPPED overlapped) {
  if (reserved != 0 || !whole_file(overlapped)) return fail(ERROR_INVALID_PARAMETER, FALSE);
  int fd = descriptor_of(file);
  if (fd < 0) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (flock_retrying(fd, LOCK_UN) != 0) return fail(error_from_errno(errno), FALSE);
  return TRUE;
}
