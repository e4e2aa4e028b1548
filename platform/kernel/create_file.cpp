// CreateFileA: the creation dispositions on top of open(2), directory refusal and the
// share-mode check against the process's other handles.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "kernel/errors.h"
#include "kernel/objects.h"
#include "kernel/share.h"

namespace platform::kernel {
namespace {

struct Opened {
  UniqueFd fd;
  bool existed = false;
  int err = 0;
  DescribedEntry described;  // a regular file as the search that listed it described it
};

int access_flags(DWORD access) {
  bool read = access & GENERIC_READ;
  bool write = access & GENERIC_WRITE;
  if (read && write) return O_RDWR;
  return write ? O_WRONLY : O_RDONLY;
}

// A name relative to the folder `dir` (or to the current folder with AT_FDCWD).
// O_NONBLOCK keeps a FIFO from blocking the open; such files are refused afterwards.
int open_raw(int dir, LPCSTR name, int flags) {
  return ::openat(dir, name, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
}

// Truncation is left to the caller, after the share check: a refused open must not have
// emptied the file.
Opened open_for(int dir, LPCSTR name, DWORD access, DWORD creation) {
  int base = access_flags(access);
  Opened r;
  if (creation == CREATE_NEW) {
    r.fd.reset(open_raw(dir, name, base | O_CREAT | O_EXCL));
  } else if (creation == OPEN_EXISTING || creation == TRUNCATE_EXISTING) {
    r.fd.reset(open_raw(dir, name, base));
    r.existed = true;
  } else {
    // CREATE_ALWAYS and OPEN_ALWAYS report whether the file was there; retry when it
    // appears or vanishes between the two attempts.
    for (int attempt = 0; attempt < 8 && !r.fd; ++attempt) {
      r.fd.reset(open_raw(dir, name, base));
      r.existed = static_cast<bool>(r.fd);
      if (r.fd || errno != ENOENT) break;
      r.fd.reset(open_raw(dir, name, base | O_CREAT | O_EXCL));
      if (r.fd || errno != EEXIST) break;
    }
  }
  if (!r.fd) r.err = errno;
  return r;
}

// Regular files only. Every reader above reads a file to its end, and a device such as
// /dev/zero has none: a message linked to it would be read, or copied, for ever.
bool acceptable_type(const struct stat& st) { return S_ISREG(st.st_mode); }

// A file of a folder that a search is listing is opened through the search's descriptor
// of that folder: listing a folder opens each of its files, and the folder's path need
// not be walked again for every one. When the file is the entry the search has just
// described, and is opened to be read, the description is taken over instead of asking
// the descriptor again.
Opened open_file(LPCSTR name, DWORD access, DWORD creation) {
  std::string_view whole(name);
  size_t slash = whole.rfind('/');
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  SearchObject* search = slash == std::string_view::npos || slash + 1 == whole.size()
                             ? nullptr
                             : listing_search(objects, folder_of(whole));
  if (!search) return open_for(AT_FDCWD, name, access, creation);
  LPCSTR leaf = name + slash + 1;
  Opened opened = open_for(search->folder.get(), leaf, access, creation);
  if (opened.fd && access == GENERIC_READ && creation == OPEN_EXISTING && search->last.regular &&
      search->last.name == leaf)
    opened.described = std::exchange(search->last, DescribedEntry{});
  return opened;
}

// The file's identity, and whether it is a file that may be opened at all.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  DWORD error = ERROR_SUCCESS;
};

Identity identify(const Opened& opened) {
  if (!opened.described.name.empty()) return Identity{opened.described.device, opened.described.inode};
  struct stat st {};
  if (::fstat(opened.fd.get(), &st) != 0) return Identity{0, 0, error_from_errno(errno)};
  // Directories (and FIFOs, sockets, devices) are not files to read: the message list
  // relies on this to pass over sub-folders.
  if (!acceptable_type(st)) return Identity{0, 0, ERROR_ACCESS_DENIED};
  return Identity{st.st_dev, st.st_ino};
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;

extern "C" HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD share, SECURITY_ATTRIBUTES*, DWORD creation,
                                     DWORD, HANDLE) {
  if (!name || !*name) return fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING) return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  if (creation == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))
    return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);

  Opened opened = open_file(name, access, creation);
  if (!opened.fd) {
    DWORD code = opened.err == EEXIST ? ERROR_FILE_EXISTS : error_for_path(opened.err, name);
    return fail(code, INVALID_HANDLE_VALUE);
  }
  Identity id = identify(opened);
  if (id.error != ERROR_SUCCESS) return fail(id.error, INVALID_HANDLE_VALUE);

  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  if (share_conflict(objects, id.device, id.inode, access, share))
    return fail(ERROR_SHARING_VIOLATION, INVALID_HANDLE_VALUE);
  bool truncate = creation == TRUNCATE_EXISTING || (creation == CREATE_ALWAYS && opened.existed);
  if (truncate && ::ftruncate(opened.fd.get(), 0) != 0) return fail(error_from_errno(errno), INVALID_HANDLE_VALUE);

  FileObject file{std::move(opened.fd), access & (GENERIC_READ | GENERIC_WRITE),
                  share & (FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE), id.device, id.inode};
  file.described_by_search = !opened.described.name.empty();
  HANDLE handle = add_object(objects, KernelObject{std::move(file)});
  if (handle == INVALID_HANDLE_VALUE) return fail(ERROR_TOO_MANY_OPEN_FILES, INVALID_HANDLE_VALUE);
  bool reopened = opened.existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS);
  SetLastError(reopened ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}
