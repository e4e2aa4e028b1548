// read_all and read_whole_file on POSIX reads.
#include "mail_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace xrhost {
namespace {

// Gathers a descriptor's bytes up to its end in one string. The path variant admits only a regular
// file and hands its descriptor to the same loop.
constexpr size_t ReadBlock = 1 << 16;

}  // namespace

bool read_all(int fd, std::string* bytes, std::string* reason) {
  bytes->clear();
  try {
    for (;;) {
      size_t have = bytes->size();
      bytes->resize(have + ReadBlock);
      ssize_t n = ::read(fd, bytes->data() + have, ReadBlock);
      // Saved at once, before another call can change it.
      int err = errno;
      bytes->resize(have + (n > 0 ? static_cast<size_t>(n) : 0));
      if (n > 0 || (n < 0 && err == EINTR)) continue;
      if (n == 0) return true;
      *reason = std::strerror(err);
      return false;
    }
  } catch (const std::bad_alloc&) {
    *reason = "out of memory";
    return false;
  }
}

bool read_whole_file(const std::string& path, std::string* bytes, std::string* reason) {
  // Without O_NONBLOCK the open of a FIFO would wait for a writer before the type check could
  // refuse it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    *reason = std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) *reason = "not a regular file";
  if (ok) {
    try {
      // This only spares regrowing: if it fails, read_all still tries and reports the lack of
      // memory itself.
      bytes->reserve(static_cast<size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
    }
    ok = read_all(fd, bytes, reason);
  }
  ::close(fd);
  return ok;
}

}  // namespace xrhost
