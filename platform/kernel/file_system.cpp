// Calls on names in the file system: DeleteFileA, MoveFileExA, ReplaceFileA,
// GetFileAttributesA, CreateDirectoryA and RemoveDirectoryA.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "kernel/attributes.h"
#include "kernel/errors.h"
#include "kernel/file_steps.h"
#include "kernel/objects.h"
#include "kernel/ownership.h"
#include "kernel/share.h"
#include "kernel/write_access.h"

using namespace platform::kernel;

namespace {

bool is_directory(const struct stat& st) { return S_ISDIR(st.st_mode); }

// MOVEFILE_WRITE_THROUGH: the new entry, and the removal of the old one from another
// folder, are on the disk when the call returns.
void flush_both_folders(LPCSTR from, LPCSTR to) {
  flush_folder_of(to);
  if (folder_of(from) != folder_of(to)) flush_folder_of(from);
}

// The checks ReplaceFileA makes on the file it replaces; ERROR_SUCCESS when it may go.
DWORD replaceable(KernelObjects& objects, LPCSTR replaced, struct stat& st) {
  if (::lstat(replaced, &st) != 0) return error_for_path(errno, replaced);
  // The platform replaces files; a link or a folder there is no file of its own.
  if (!S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
  // Nor is a file this process may not write: renaming a file of its own over it would
  // take it over from its owner.
  if (read_only(st) || !entry_writable(AT_FDCWD, replaced)) return ERROR_ACCESS_DENIED;
  if (delete_blocked(objects, replaced)) return ERROR_SHARING_VIOLATION;
  return ERROR_SUCCESS;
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
  if (DWORD error = remove_entry(name)) return fail(error, FALSE);
  return TRUE;
}

// Without MOVEFILE_REPLACE_EXISTING an existing target is never replaced, also when
// another program creates it at the same moment: ERROR_ALREADY_EXISTS. A rename across
// file systems fails with ERROR_NOT_SAME_DEVICE (copying is not offered). A link is
// moved as a link.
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
    if (!replace) return fail(ERROR_ALREADY_EXISTS, FALSE);
    if (is_directory(old) && !same_file) return fail(ERROR_ACCESS_DENIED, FALSE);
    if (!same_file && delete_blocked(objects, target)) return fail(ERROR_SHARING_VIOLATION, FALSE);
  }
  if (DWORD error = rename_entry(existing, target, replace)) return fail(error, FALSE);
  if (flags & MOVEFILE_WRITE_THROUGH) flush_both_folders(existing, target);
  return TRUE;
}

// The replacement takes the replaced file's place, with its mode and, where the process
// may set them, its owner and group; the replaced file must exist and be a regular file
// that is not read-only and that this process may write. No backup is made; REPLACEFILE_WRITE_THROUGH flushes the folder.
extern "C" BOOL WINAPI ReplaceFileA(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD flags, LPVOID,
                                    LPVOID) {
  if (!replaced || !*replaced || !replacement || !*replacement) return fail(ERROR_INVALID_PARAMETER, FALSE);
  if (backup) return fail(ERROR_INVALID_PARAMETER, FALSE);
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  struct stat old {}, st {};
  if (DWORD error = replaceable(objects, replaced, old)) return fail(error, FALSE);
  if (::lstat(replacement, &st) != 0 || !S_ISREG(st.st_mode)) return fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT, FALSE);
  if (delete_blocked(objects, replacement)) return fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT, FALSE);
  take_mode_and_owner(replacement, old);
  if (DWORD error = rename_entry(replacement, replaced, true)) {
    return fail(error == ERROR_ACCESS_DENIED ? ERROR_UNABLE_TO_REMOVE_REPLACED : ERROR_UNABLE_TO_MOVE_REPLACEMENT,
                FALSE);
  }
  if (flags & REPLACEFILE_WRITE_THROUGH) flush_both_folders(replacement, replaced);
  return TRUE;
}

extern "C" DWORD WINAPI GetFileAttributesA(LPCSTR name) {
  if (!name || !*name) return fail(ERROR_PATH_NOT_FOUND, INVALID_FILE_ATTRIBUTES);
  struct stat st {};
  if (::stat(name, &st) != 0) return fail(error_for_path(errno, name), INVALID_FILE_ATTRIBUTES);
  return attributes_of(st, entry_writable(AT_FDCWD, name));
}

extern "C" BOOL WINAPI CreateDirectoryA(LPCSTR name, SECURITY_ATTRIBUTES* security) {
  if (!name || !*name) return fail(ERROR_PATH_NOT_FOUND, FALSE);
  if (::mkdir(name, security ? 0700 : 0777) != 0) {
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
