// Mode, owner and group carried over to a replacing file.
#include "kernel/ownership.h"

#include <unistd.h>

namespace platform::kernel {

void take_mode_and_owner(int fd, const struct stat& model) {
  if (::fchown(fd, model.st_uid, model.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), model.st_gid);
  (void)::fchmod(fd, model.st_mode & 07777);
}

void take_mode_and_owner(const char* path, const struct stat& model) {
  if (::lchown(path, model.st_uid, model.st_gid) != 0) (void)::lchown(path, static_cast<uid_t>(-1), model.st_gid);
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
