// CreateFileA: the creation dispositions on top of open(2), the file types it opens, the
// read-only attribute, the right to remove that DELETE access asks for, the mode of new
// files, and the share-mode check against the process's other handles.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "kernel/attributes.h"
#include "kernel/errors.h"
#include "kernel/file_steps.h"
#include "kernel/objects.h"
#include "kernel/ownership.h"
#include "kernel/share.h"
#include "kernel/write_access.h"

namespace platform::kernel {
namespace {

struct Opened {
  UniqueFd fd;
  bool existed = false;
  int err = 0;
  bool listed = false;  // taken over from the search that opened it; `st` describes it
  struct stat st {};
};

int access_flags(DWORD access) {
  bool read = access & GENERIC_READ;
  bool write = access & GENERIC_WRITE;
  if (read && write) return O_RDWR;
  return write ? O_WRONLY : O_RDONLY;
}

// A name relative to the folder `dir` (or to the current folder with AT_FDCWD).
// O_NONBLOCK keeps a FIFO from blocking the open; such files are refused afterwards. New
// files are made for the owner alone; open_for widens them afterwards where asked.
int open_raw(int dir, LPCSTR name, int flags) {
  return ::openat(dir, name, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
}

// Truncation is left to the caller, after the share check: a refused open must not have
// emptied the file.
Opened open_for(int dir, LPCSTR name, int base, DWORD creation) {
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

// FILE_FLAG_OPEN_REPARSE_POINT opens a symbolic link itself instead of the file it
// names: a handle that tells what it is (GetFileInformationByHandle) and reads nothing.
Opened open_link_itself(LPCSTR name) {
  Opened r;
  r.fd.reset(::open(name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
  r.existed = true;
  if (!r.fd) r.err = errno;
  return r;
}

// The file the search handed out last, as the search opened it, when this is an open of
// that entry to read it and no name of this process has changed since: the file as it
// was when it was listed. Any open of that entry tells the search that its caller opens
// the entries it is handed.
bool take_listed(SearchObject& search, std::string_view leaf, DWORD access, DWORD creation, Opened& opened) {
  if (search.handed_out == SearchObject::none || search.names[search.handed_out] != leaf) return false;
  search.handed_out = SearchObject::none;
  search.opens_entries = true;
  ListedFile listed = std::exchange(search.listed, ListedFile{});
  if (!listed.fd || access != GENERIC_READ || creation != OPEN_EXISTING || listed.name_changes != name_changes())
    return false;
  opened.fd = std::move(listed.fd);
  opened.existed = true;
  opened.listed = true;
  opened.st = listed.st;
  return true;
}

// The same for an entry of the last call of a folder's directory entries: counted as an
// open of what that call handed out, and taken over when that call opened the file.
bool take_opened(DirectoryListing& listing, std::string_view leaf, DWORD access, DWORD creation, Opened& opened) {
  size_t end = listing.next, begin = listing.batch_begin;
  size_t at = end;
  for (size_t i = std::max(listing.probe, begin); i < end && at == end; ++i)
    if (listing.name(i) == leaf) at = i;
  for (size_t i = begin; i < listing.probe && i < end && at == end; ++i)
    if (listing.name(i) == leaf) at = i;
  if (at == end) return false;
  listing.probe = at + 1;
  if (listing.types[at] == DT_REG) ++listing.batch_opened;
  auto held = std::find_if(listing.opened.begin(), listing.opened.end(),
                           [&](const auto& entry) { return entry.first == at && entry.second.fd; });
  if (held == listing.opened.end()) return false;
  ListedFile listed = std::exchange(held->second, ListedFile{});
  if (access != GENERIC_READ || creation != OPEN_EXISTING || listed.name_changes != name_changes()) return false;
  opened.fd = std::move(listed.fd);
  opened.existed = true;
  opened.listed = true;
  opened.st = listed.st;
  return true;
}

// A file of a folder that a search, or a handle handing out the folder's entries, is
// listing is opened through that descriptor of the folder: listing a folder opens each of
// its files, and the folder's path need not be walked again for every one.
Opened open_file(LPCSTR name, int base, DWORD access, DWORD creation) {
  std::string_view whole(name);
  size_t slash = whole.rfind('/');
  if (slash == std::string_view::npos || slash + 1 == whole.size()) return open_for(AT_FDCWD, name, base, creation);
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  LPCSTR leaf = name + slash + 1;
  Opened opened;
  if (SearchObject* search = listing_search(objects, folder_of(whole))) {
    if (take_listed(*search, leaf, access, creation, opened)) return opened;
    return open_for(search->folder.get(), leaf, base, creation);
  }
  if (FileObject* folder = listing_folder(objects, folder_of(whole))) {
    if (take_opened(*folder->listing, leaf, access, creation, opened)) return opened;
    return open_for(folder->fd.get(), leaf, base, creation);
  }
  return open_for(AT_FDCWD, name, base, creation);
}

// A folder's path as later opens of its files name it: without closing separators.
std::string folder_path_of(LPCSTR name) {
  std::string path(name);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

Opened open_entry(LPCSTR name, DWORD access, DWORD creation, DWORD flags) {
  // A folder opens for reading only (open(2) refuses to write one), as a handle to lock.
  int base = access_flags(access);
  if (!(flags & FILE_FLAG_OPEN_REPARSE_POINT)) return open_file(name, base, access, creation);
  Opened r = open_for(AT_FDCWD, name, base | O_NOFOLLOW, creation);
  if (!r.fd && r.err == ELOOP && creation == OPEN_EXISTING) return open_link_itself(name);
  if (!r.fd && r.err == ELOOP) r.err = EACCES;  // never created or emptied through a link
  return r;
}

// Regular files, and with the flags above folders and links. Every reader above reads a
// file to its end, and a device such as /dev/zero has none: a message linked to it would
// be read, or copied, for ever.
bool acceptable_type(const struct stat& st, DWORD flags) {
  if (S_ISREG(st.st_mode)) return true;
  if (S_ISDIR(st.st_mode)) return flags & FILE_FLAG_BACKUP_SEMANTICS;
  if (S_ISLNK(st.st_mode)) return flags & FILE_FLAG_OPEN_REPARSE_POINT;
  return false;
}

// A file this call made: for the owner alone when it is FILE_ATTRIBUTE_TEMPORARY, with a
// template's permission bits when one is given, else 0666 less the umask, as other new
// files.
void set_new_mode(int fd, DWORD flags, HANDLE templateFile) {
  if (templateFile && templateFile != INVALID_HANDLE_VALUE) {
    KernelObjects& objects = kernel_objects();
    std::lock_guard guard(objects.lock);
    struct stat model {};
    FileObject* t = find_file(objects, templateFile);
    if (t && ::fstat(t->fd.get(), &model) == 0 && S_ISREG(model.st_mode)) {
      ::fchmod(fd, model.st_mode & 0777);
      return;
    }
  }
  if (flags & FILE_ATTRIBUTE_TEMPORARY) return;
  ::fchmod(fd, 0666 & ~creation_mask());
}

// The open file's type, mode and identity: the search asked its descriptor when it
// opened the file, else the descriptor is asked now.
bool stat_opened(const Opened& opened, struct stat& st) {
  if (!opened.listed) return ::fstat(opened.fd.get(), &st) == 0;
  st = opened.st;
  return true;
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;

extern "C" HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD share, SECURITY_ATTRIBUTES*, DWORD creation,
                                     DWORD flags, HANDLE templateFile) {
  if (!name || !*name) return fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING) return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  if (creation == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))
    return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);

  Opened opened = open_entry(name, access, creation, flags);
  if (!opened.fd) {
    DWORD code = opened.err == EEXIST ? ERROR_FILE_EXISTS : error_for_path(opened.err, name);
    return fail(code, INVALID_HANDLE_VALUE);
  }
  struct stat st {};
  if (!stat_opened(opened, st)) return fail(error_from_errno(errno), INVALID_HANDLE_VALUE);
  // Directories (and FIFOs, sockets, devices) are not files to read: the message list
  // relies on this to pass over sub-folders.
  if (!acceptable_type(st, flags)) return fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  if (!opened.existed) set_new_mode(opened.fd.get(), flags, templateFile);
  // The platform opens a read-only file for reading only, whoever asks.
  if (opened.existed && (access & GENERIC_WRITE) && read_only(st)) return fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  // DELETE: the handle is had only where the entry may go, so a caller learns before it
  // changes anything that a later removal or rename of it will fail.
  if ((access & DELETE) && !entry_removable(name)) return fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);

  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  if (share_conflict(objects, st.st_dev, st.st_ino, access, share))
    return fail(ERROR_SHARING_VIOLATION, INVALID_HANDLE_VALUE);
  bool truncate = creation == TRUNCATE_EXISTING || (creation == CREATE_ALWAYS && opened.existed);
  if (truncate && S_ISREG(st.st_mode) && ::ftruncate(opened.fd.get(), 0) != 0)
    return fail(error_from_errno(errno), INVALID_HANDLE_VALUE);

  FileObject file{std::move(opened.fd), access & (GENERIC_READ | GENERIC_WRITE | DELETE),
                  share & (FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE), st.st_dev, st.st_ino,
                  S_ISDIR(st.st_mode) ? folder_path_of(name) : std::string(), nullptr};
  HANDLE handle = add_object(objects, KernelObject{std::move(file)});
  if (handle == INVALID_HANDLE_VALUE) return fail(ERROR_TOO_MANY_OPEN_FILES, INVALID_HANDLE_VALUE);
  bool reopened = opened.existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS);
  SetLastError(ERROR_SUCCESS);
  if (reopened) SetLastError(ERROR_ALREADY_EXISTS);
  return handle;
}
