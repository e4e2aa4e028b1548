// The write-access checks on faccessat(2).
#include "kernel/write_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "kernel/errors.h"

namespace platform::kernel {

// Answers come from faccessat with AT_EACCESS, so the effective ids decide, not the real ones; a
// listing can often settle it from a mode already read, and removal is judged mainly by the
// folder.
bool descriptor_writable(int fd) {
  if (::faccessat(fd, "", W_OK, AT_EACCESS | AT_EMPTY_PATH) == 0) return true;
  if (errno != EINVAL) return false;
  // A system without faccessat2 takes no AT_EMPTY_PATH: the descriptor's own entry.
  std::string own = "/proc/self/fd/" + std::to_string(fd);
  return ::faccessat(AT_FDCWD, own.c_str(), W_OK, AT_EACCESS) == 0;
}

bool entry_writable(int dir, const char* name) { return ::faccessat(dir, name, W_OK, AT_EACCESS) == 0; }

bool listed_entry_writable(int dir, const char* name, const struct stat& st, uid_t effective_user) {
  // Mode 0444 answers false here even for root, whom faccessat would let write.
  if (effective_user == 0 || st.st_uid == effective_user) return (st.st_mode & S_IWUSR) != 0;
  return entry_writable(dir, name);
}

bool entry_removable(const char* path) {
  std::string folder(folder_of(path));
  struct stat dir {}, entry {};
  // lstat looks at the link itself, so a dangling link still counts as an entry that can be
  // removed.
  if (::stat(folder.c_str(), &dir) != 0 || ::lstat(path, &entry) != 0) return false;
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
  if (!(dir.st_mode & S_ISVTX)) return true;
  uid_t me = ::geteuid();
  return me == 0 || me == entry.st_uid || me == dir.st_uid;
}

}  // namespace platform::kernel
