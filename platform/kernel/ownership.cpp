// Mode, owner and group carried over to a replacing file.
#include "kernel/ownership.h"

#include <unistd.h>

namespace platform::kernel {

namespace {

// A process that may not give the file away keeps at least the group where it may set
// it; where it may set neither, the file stays the process's own, which is all it can do.
// The results are taken, as the C library's fortified declarations demand, and left:
// nothing further can be tried.
void take_owner(int fd, const struct stat& model) {
  if (::fchown(fd, model.st_uid, model.st_gid) == 0) return;
  [[maybe_unused]] int group_only = ::fchown(fd, static_cast<uid_t>(-1), model.st_gid);
}

void take_owner(const char* path, const struct stat& model) {
  if (::lchown(path, model.st_uid, model.st_gid) == 0) return;
  [[maybe_unused]] int group_only = ::lchown(path, static_cast<uid_t>(-1), model.st_gid);
}

}  // namespace

void take_mode_and_owner(int fd, const struct stat& model) {
  take_owner(fd, model);
  (void)::fchmod(fd, model.st_mode & 07777);
}

void take_mode_and_owner(const char* path, const struct stat& model) {
  take_owner(path, model);
  (void)::chmod(path, model.st_mode & 07777);
}

mode_t creation_mask() {
  // While the mask is briefly 077, a file another thread creates comes out narrower, never
  // wider, than it asked for.
  mode_t mask = ::umask(077);
  ::umask(mask);
  return mask;
}

}  // namespace platform::kernel
