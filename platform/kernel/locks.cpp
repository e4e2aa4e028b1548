// LockFileEx and UnlockFileEx as two advisory locks on the whole file at once: a flock(2)
// lock and an open-file-description record lock (fcntl F_OFD_SETLK). They keep out other
// programs that take either kind: flock(1) and programs of the flock kind see the first,
// programs that lock with fcntl or lockf (delivery agents such as procmail) the second,
// which conflicts with their process-held record locks. Neither keeps out a program that
// does not ask. Both belong to the handle and go with it, so a process that ends, however
// it ends, leaves no lock behind.
#include <fcntl.h>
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

struct Locked {
  int fd = -1;
  bool readable = false, writable = false;
};

// The descriptor behind a handle, taken under the table's lock; -1 when there is none.
Locked descriptor_of(HANDLE file) {
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  FileObject* f = find_file(objects, file);
  if (!f) return {};
  return {f->fd.get(), (f->access & GENERIC_READ) != 0, (f->access & GENERIC_WRITE) != 0};
}

// Retries after a signal; a blocking wait holds no lock of the layer meanwhile.
int flock_retrying(int fd, int operation) {
  int r;
  do r = ::flock(fd, operation);
  while (r != 0 && errno == EINTR);
  return r;
}

int record_lock(int fd, short type, bool wait) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;  // from 0, length 0: the whole file, however it grows
  int r;
  do r = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
  while (r != 0 && errno == EINTR);
  return r;
}

// A record lock for writing needs a descriptor open for writing, one for reading a
// descriptor open for reading. On one open for reading only (a message being read, a
// folder) the exclusive lock takes it for reading, which still keeps out every program
// that locks to write, and which such a program's lock keeps out. A shared lock on a
// handle that cannot read is the flock lock alone (F_UNLCK: no record lock).
short record_lock_type(const Locked& held, bool exclusive) {
  if (exclusive) return held.writable ? F_WRLCK : F_RDLCK;
  return held.readable ? F_RDLCK : F_UNLCK;
}

DWORD lock_error(int err) { return err == EWOULDBLOCK || err == EAGAIN || err == EACCES ? ERROR_LOCK_VIOLATION : error_from_errno(err); }

}  // namespace

extern "C" BOOL WINAPI LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD, DWORD, LPOVERLAPPED overlapped) {
  if (reserved != 0 || !whole_file(overlapped)) return fail(ERROR_INVALID_PARAMETER, FALSE);
  Locked held = descriptor_of(file);
  if (held.fd < 0) return fail(ERROR_INVALID_HANDLE, FALSE);
  bool exclusive = flags & LOCKFILE_EXCLUSIVE_LOCK;
  bool wait = !(flags & LOCKFILE_FAIL_IMMEDIATELY);
  if (flock_retrying(held.fd, (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB)) != 0)
    return fail(lock_error(errno), FALSE);
  short type = record_lock_type(held, exclusive);
  if (type == F_UNLCK || record_lock(held.fd, type, wait) == 0) return TRUE;
  int err = errno;
  // A file system without record locks has no program holding one either: the flock
  // lock is the whole lock there.
  if (err == ENOLCK || err == EOPNOTSUPP || err == EINVAL || err == ENOSYS) return TRUE;
  // Half a lock is none: the first is given back.
  flock_retrying(held.fd, LOCK_UN);
  return fail(lock_error(err), FALSE);
}

extern "C" BOOL WINAPI UnlockFileEx(HANDLE file, DWORD reserved, DWORD, DWORD, LPOVERLAPPED overlapped) {
  if (reserved != 0 || !whole_file(overlapped)) return fail(ERROR_INVALID_PARAMETER, FALSE);
  Locked held = descriptor_of(file);
  if (held.fd < 0) return fail(ERROR_INVALID_HANDLE, FALSE);
  int recordResult = record_lock(held.fd, F_UNLCK, false);
  int recordErrno = errno;
  if (flock_retrying(held.fd, LOCK_UN) != 0) return fail(error_from_errno(errno), FALSE);
  if (recordResult != 0) return fail(error_from_errno(recordErrno), FALSE);
  return TRUE;
}
