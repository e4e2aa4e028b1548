// Calls on names in the file system: DeleteFileA, MoveFileExA, GetFileAttributesA,
// CreateDirectoryA and RemoveDirectoryA.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "kernel/attributes.h"
#include "kernel/errors.h"
#include "kernel/objects.h"
#include "kernel/share.h"
#include "kernel/unique_fd.h"

using namespace platform::kernel;

namespace {

bool is_directory(const struct stat& st) { return S_ISDIR(st.st_mode); }

// Makes a rename itself durable: the folder's entry is what changed.
void sync_folder_of(LPCSTR path) {
  std::string folder(folder_of(path));
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

// A rename that refuses to replace an existing target, atomically where the file system
// can; elsewhere the caller has already seen that the target is absent.
int rename_no_replace(LPCSTR from, LPCSTR to) {
  int r = ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
  if (r != 0 && (errno == EINVAL || errno == ENOSYS)) r = ::rename(from, to);
  return r;
}

}  // namespace

extern "C" BOOL WINAPI DeleteFileA(LPCSTR name) {
  if (!name || !*name) return fail(ERROR_PATH_NOT_FOUND, FALSE);
  struct stat st {};
  if (::lstat(name, &st) != 0) return fail(error_for_path(errno, name), FALSE);
  if (is_directory(st)) return fail(ERROR_ACCESS_DENIED, FALSE);
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  if (delete_blocked(objects, name)) return fail(ERROR_SHARING_VIOLATION, FALSE);
  if (::unlink(name) != 0) return fail(error_for_path(errno, name), FALSE);
  return TRUE;
}

extern "C" BOOL WINAPI MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags) {
  if (!existing || !*existing || !target || !*target) return fail(ERROR_PATH_NOT_FOUND, FALSE);
  struct stat st {};
  if (::lstat(existing, &st) != 0) return fail(error_for_path(errno, existing), FALSE);
  bool replace = flags & MOVEFILE_REPLACE_EXISTING;
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  if (delete_blocked(objects, existing)) return fail(ERROR_SHARING_VIOLATION, FALSE);
  struct stat old {};
  if (::lstat(target, &old) == 0) {
    bool same_file = old.st_dev == st.st_dev && old.st_ino == st.st_ino;
    if (!replace && !same_file) return fail(ERROR_ALREADY_EXISTS, FALSE);
    if (is_directory(old) && !same_file) return fail(ERROR_ACCESS_DENIED, FALSE);
    if (!same_file && delete_blocked(objects, target)) return fail(ERROR_SHARING_VIOLATION, FALSE);
  }
  int r = replace ? ::rename(existing, target) : rename_no_replace(existing, target);
  if (r != 0) return fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : error_for_path(errno, target), FALSE);
  if (flags & MOVEFILE_WRITE_THROUGH) sync_folder_of(target);
  return TRUE;
}

extern "C" DWORD WINAPI GetFileAttributesA(LPCSTR name) {
  if (!name || !*name) return fail(ERROR_PATH_NOT_FOUND, INVALID_FILE_ATTRIBUTES);
  struct stat st {};
  if (::stat(name, &st) != 0) return fail(error_for_path(errno, name), INVALID_FILE_ATTRIBUTES);
  return attributes_of(st);
}

extern "C" BOOL WINAPI CreateDirectoryA(LPCSTR name, SECURITY_ATTRIBUTES*) {
  if (!name || !*name) return fail(ERROR_PATH_NOT_FOUND, FALSE);
  if (::mkdir(name, 0777) != 0) {
    DWORD code = errno == EEXIST ? ERROR_ALREADY_EXISTS : errno == ENOENT ? ERROR_PATH_NOT_FOUND : error_from_errno(errno);
    return fail(code, FALSE);
  }
  return TRUE;
}

extern "C" BOOL WINAPI RemoveDirectoryA(LPCSTR name) {
  if (!name || !*name) return fail(ERROR_PATH_NOT_FOUND, FALSE);
  struct stat st {};
  if (::lstat(name, &st) != 0) return fail(error_for_path(errno, name), FALSE);
  if (!is_directory(st)) return fail(ERROR_DIRECTORY, FALSE);
  if (::rmdir(name) != 0) return fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : error_for_path(errno, name), FALSE);
  return TRUE;
}
