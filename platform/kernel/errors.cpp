// GetLastError and SetLastError, and the errno to ERROR_ mapping the kernel calls share.
#include "kernel/errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace {
// Each thread has its own code, so a failing call on one thread cannot overwrite the code another
// thread is about to read.
thread_local DWORD t_last_error = ERROR_SUCCESS;
}

extern "C" DWORD WINAPI GetLastError(void) { return t_last_error; }

extern "C" void WINAPI SetLastError(DWORD code) { t_last_error = code; }

namespace platform::kernel {

// The fallback serves only errno values without a case: with ERROR_READ_FAULT passed in, EIO
// yields that code, but EBADF still yields ERROR_INVALID_HANDLE.
DWORD error_from_errno(int err, DWORD fallback) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EBUSY: return ERROR_SHARING_VIOLATION;
    default: return fallback;
  }
}

std::string_view folder_of(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Only ENOENT needs a second look, since open and its like report it both for a missing file and
// for a missing folder: for "a/b" the folder "a" is asked.
DWORD error_for_path(int err, std::string_view path) {
  if (err != ENOENT) return error_from_errno(err);
  struct stat st {};
  // The view may end in the middle of the path, so stat needs a terminated copy.
  std::string folder(folder_of(path));
  if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ERROR_FILE_NOT_FOUND;
  return ERROR_PATH_NOT_FOUND;
}

}  // namespace platform::kernel
