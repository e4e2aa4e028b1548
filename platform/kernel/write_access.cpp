// The write-access checks on faccessat(2).
#include "kernel/write_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform::kernel {

bool descriptor_writable(int fd) {
  if (::faccessat(fd, "", W_OK, AT_EACCESS | AT_EMPTY_PATH) == 0) return true;
  if (errno != EINVAL) return false;
  // A system without faccessat2 takes no AT_EMPTY_PATH: the descriptor's own entry.
  std::string own = "/proc/self/fd/" + std::to_string(fd);
  return ::faccessat(AT_FDCWD, own.c_str(), W_OK, AT_EACCESS) == 0;
}

bool entry_writable(int dir, const char* name) { return ::faccessat(dir, name, W_OK, AT_EACCESS) == 0; }

bool listed_entry_writable(int dir, const char* name, const struct stat& st, uid_t effective_user) {
  if (effective_user == 0 || st.st_uid == effective_user) return (st.st_mode & S_IWUSR) != 0;
  return entry_writable(dir, name);
}

}  // namespace platform::kernel
