// Calls on open file handles: ReadFile, WriteFile, GetFileSize, SetFilePointer,
// FlushFileBuffers, GetFileInformationByHandle and CloseHandle.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "kernel/attributes.h"
#include "kernel/errors.h"
#include "kernel/file_io.h"
#include "kernel/file_steps.h"
#include "kernel/objects.h"
#include "kernel/write_access.h"

using namespace platform::kernel;

// The count is zeroed before any check, so a refused call reports no bytes. Reading goes through
// read_regular_file, which stops at the first short read; reaching the end is a success with a
// smaller count. With 30 bytes left, a request for 100 returns TRUE with 30 in `read`, and the
// next one returns TRUE with 0.
extern "C" BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, OVERLAPPED* overlapped) {
  if (read) *read = 0;
  if (overlapped) return fail(ERROR_INVALID_PARAMETER, FALSE);
  KernelObjects& objects = kernel_objects();
  // Held through the read itself: CloseHandle takes the same lock to remove an object from the
  // table, so `f` and its descriptor stay valid until this call returns.
  std::lock_guard guard(objects.lock);
  FileObject* f = find_file(objects, file);
  if (!f) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (!(f->access & GENERIC_READ)) return fail(ERROR_ACCESS_DENIED, FALSE);
  // A null buffer is accepted for a length of zero, where the read loop never runs.
  if (!buffer && toRead) return fail(ERROR_INVALID_PARAMETER, FALSE);
  Transfer t = read_regular_file(f->fd.get(), buffer, toRead);
  if (read) *read = static_cast<DWORD>(t.bytes);
  if (t.error != ERROR_SUCCESS) return fail(t.error, FALSE);
  return TRUE;
}

// Mirrors ReadFile for handles opened with GENERIC_WRITE, but write_fully retries short writes
// until all of the data is out or an error stops it.
extern "C" BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                                 OVERLAPPED* overlapped) {
  if (written) *written = 0;
  if (overlapped) return fail(ERROR_INVALID_PARAMETER, FALSE);
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  FileObject* f = find_file(objects, file);
  if (!f) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (!(f->access & GENERIC_WRITE)) return fail(ERROR_ACCESS_DENIED, FALSE);
  if (!buffer && toWrite) return fail(ERROR_INVALID_PARAMETER, FALSE);
  Transfer t = write_fully(f->fd.get(), buffer, toWrite);
  // Stored before the error is looked at: a write cut short, as by ERROR_DISK_FULL, returns FALSE
  // and still tells how many bytes went out.
  if (written) *written = static_cast<DWORD>(t.bytes);
  if (t.error != ERROR_SUCCESS) return fail(t.error, FALSE);
  return TRUE;
}

extern "C" DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  FileObject* f = find_file(objects, file);
  if (!f) return fail(ERROR_INVALID_HANDLE, INVALID_FILE_SIZE);
  struct stat st {};
  if (::fstat(f->fd.get(), &st) != 0) return fail(error_from_errno(errno), INVALID_FILE_SIZE);
  auto size = static_cast<uint64_t>(st.st_size);
  // The size is split into two 32-bit halves: 0x100000005 gives 1 here and 5 as the return value.
  // Without `sizeHigh` the caller gets the low half alone.
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  auto low = static_cast<DWORD>(size);
  // A size whose low part is 0xFFFFFFFF is told from a failure by the last error.
  if (low == INVALID_FILE_SIZE) SetLastError(ERROR_SUCCESS);
  return low;
}

// The target is worked out as an absolute position first and then set with one SEEK_SET. In the
// two-part distance the low half is cast to unsigned so that its sign bit does not spread over the
// high half: high -1 with low -20 joins to 0xFFFFFFFFFFFFFFEC, which is -20.
extern "C" DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) return fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  // Without a high part the distance is a signed 32-bit value; with one, the two halves
  // form a signed 64-bit distance.
  int64_t offset = distanceHigh ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                                       static_cast<uint32_t>(distance))
                                : distance;
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  FileObject* f = find_file(objects, file);
  if (!f) return fail(ERROR_INVALID_HANDLE, INVALID_SET_FILE_POINTER);
  // Seeking by 0 from the current position or the end yields the base that the distance is added
  // to.
  off_t base = whence == SEEK_SET ? 0 : ::lseek(f->fd.get(), 0, whence);
  if (base < 0) return fail(error_from_errno(errno), INVALID_SET_FILE_POINTER);
  int64_t target = 0;
  // Checked before the seek so that each bad target gets its own code: a sum beyond 64 bits is an
  // invalid parameter, while position 10 with distance -20 gives -10 and ERROR_NEGATIVE_SEEK.
  if (__builtin_add_overflow(static_cast<int64_t>(base), offset, &target))
    return fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  if (target < 0) return fail(ERROR_NEGATIVE_SEEK, INVALID_SET_FILE_POINTER);
  off_t now = ::lseek(f->fd.get(), static_cast<off_t>(target), SEEK_SET);
  if (now < 0) return fail(error_from_errno(errno), INVALID_SET_FILE_POINTER);
  auto position = static_cast<uint64_t>(now);
  if (distanceHigh) *distanceHigh = static_cast<LONG>(position >> 32);
  auto low = static_cast<DWORD>(position);
  // Position 0x1FFFFFFFF has a low half equal to the failure value; the cleared last error marks
  // it as a success.
  if (low == INVALID_SET_FILE_POINTER) SetLastError(ERROR_SUCCESS);
  return low;
}

// Needs write access on the handle. Descriptors that cannot be flushed, such as pipes, count as
// success because flush_descriptor lets EINVAL pass.
extern "C" BOOL WINAPI FlushFileBuffers(HANDLE file) {
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  FileObject* f = find_file(objects, file);
  if (!f) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (!(f->access & GENERIC_WRITE)) return fail(ERROR_ACCESS_DENIED, FALSE);
  if (DWORD error = flush_descriptor(f->fd.get())) return fail(error, FALSE);
  return TRUE;
}

// The volume serial number and the file index are the device and inode numbers, so two
// handles name one file exactly when those agree; a link opened as itself reports
// FILE_ATTRIBUTE_REPARSE_POINT.
extern "C" BOOL WINAPI GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information) {
  if (!information) return fail(ERROR_INVALID_PARAMETER, FALSE);
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  FileObject* f = find_file(objects, file);
  if (!f) return fail(ERROR_INVALID_HANDLE, FALSE);
  struct stat st {};
  if (::fstat(f->fd.get(), &st) != 0) return fail(error_from_errno(errno), FALSE);
  *information = BY_HANDLE_FILE_INFORMATION{};
  information->dwFileAttributes =
      S_ISLNK(st.st_mode) ? FILE_ATTRIBUTE_REPARSE_POINT : attributes_of(st, descriptor_writable(f->fd.get()));
  // stat carries no creation time, so the last write time is reported for both, as the directory
  // searches do.
  information->ftCreationTime = file_time_of(st.st_mtim);
  information->ftLastAccessTime = file_time_of(st.st_atim);
  information->ftLastWriteTime = file_time_of(st.st_mtim);
  auto device = static_cast<uint64_t>(st.st_dev);
  // The field has 32 bits, so the upper half of the device number is folded into the lower; a
  // number below 2^32, such as 0x801, comes through unchanged.
  information->dwVolumeSerialNumber = static_cast<DWORD>(device ^ (device >> 32));
  // Anything but a regular file reports size 0, whatever st_size holds for it.
  auto size = static_cast<uint64_t>(S_ISREG(st.st_mode) ? st.st_size : 0);
  information->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  information->nFileSizeLow = static_cast<DWORD>(size);
  information->nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
  auto index = static_cast<uint64_t>(st.st_ino);
  information->nFileIndexHigh = static_cast<DWORD>(index >> 32);
  information->nFileIndexLow = static_cast<DWORD>(index);
  return TRUE;
}

// Files and processes need closing among our handles: searches end with FindClose, and
// windows, drawing objects and modules have calls of their own.
extern "C" BOOL WINAPI CloseHandle(HANDLE object) {
  // Declared outside the locked block so that the removed object outlives the lock: the descriptor
  // is closed after other calls may proceed, and a slow close does not hold them up.
  std::unique_ptr<KernelObject> closed;
  {
    KernelObjects& objects = kernel_objects();
    std::lock_guard guard(objects.lock);
    if (ProcessObject* process = find_process(objects, object)) {
      // Must come before the removal, since `process` points into the object that the table gives
      // up on the next line.
      release_process(*process);
      objects.table.remove(platform::handle_value(object));
      return TRUE;
    }
    if (!find_file(objects, object)) return fail(ERROR_INVALID_HANDLE, FALSE);
    // From here no other call can find the handle, so the close below needs no lock.
    closed = objects.table.remove(platform::handle_value(object));
  }
  // std::get cannot throw here, as find_file accepted the object under the lock. A failing close
  // is reported, but the handle is already gone from the table, so closing it again does not
  // retry.
  if (std::get<FileObject>(closed->item).fd.close() != 0) return fail(error_from_errno(errno, ERROR_WRITE_FAULT), FALSE);
  return TRUE;
}
