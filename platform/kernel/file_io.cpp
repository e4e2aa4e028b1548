// Loops that move whole buffers between memory and descriptors.
#include "kernel/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kernel/errors.h"
#include "kernel/fault_hooks.h"
#include "kernel/unique_fd.h"

namespace platform::kernel {

namespace {

// Linux moves at most just under 2 GiB in one read (the limit depends on the page size);
// a regular file's read that comes back shorter than asked and than this is its end.
constexpr size_t SmallestCappedRead = 0x7FFF0000;

Transfer read_loop(int fd, void* buffer, size_t size, bool short_read_ends) {
  auto* out = static_cast<char*>(buffer);
  Transfer t;
  while (t.bytes < size) {
    size_t asked = size - t.bytes;
    ssize_t n = ::read(fd, out + t.bytes, asked);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      t.error = error_from_errno(errno, ERROR_READ_FAULT);
      break;
    }
    if (n == 0) break;
    t.bytes += static_cast<size_t>(n);
    if (short_read_ends && static_cast<size_t>(n) < asked && static_cast<size_t>(n) < SmallestCappedRead) break;
  }
  return t;
}

}  // namespace

Transfer read_fully(int fd, void* buffer, size_t size) { return read_loop(fd, buffer, size, false); }

Transfer read_regular_file(int fd, void* buffer, size_t size) { return read_loop(fd, buffer, size, true); }

namespace {

Transfer write_some(int fd, const char* in, size_t size) {
  Transfer t;
  while (t.bytes < size) {
    ssize_t n = ::write(fd, in + t.bytes, size - t.bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      t.error = n < 0 ? error_from_errno(errno, ERROR_WRITE_FAULT) : ERROR_WRITE_FAULT;
      return t;
    }
    t.bytes += static_cast<size_t>(n);
  }
  return t;
}

}  // namespace

Transfer write_fully(int fd, const void* data, size_t size) {
  const auto* in = static_cast<const char*>(data);
  StepVerdict step = at_file_step(FileStep::write, size);
  if (step.error != ERROR_SUCCESS) return Transfer{0, step.error};
  if (step.end_after < size) {
    write_some(fd, in, step.end_after);
    end_process_as_crash();
  }
  WriteVerdict verdict = before_write(size);
  Transfer t = write_some(fd, in, verdict.allowed);
  if (t.error == ERROR_SUCCESS && verdict.disk_full) t.error = ERROR_DISK_FULL;
  return t;
}

std::optional<std::string> read_whole_file(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return std::nullopt;
  }
  std::string bytes;
  bytes.resize(static_cast<size_t>(st.st_size));
  Transfer t = read_fully(fd.get(), bytes.data(), bytes.size());
  if (t.error != ERROR_SUCCESS) {
    errno = EIO;
    return std::nullopt;
  }
  // The file may have grown or shrunk since fstat; keep what is there now.
  bytes.resize(t.bytes);
  char more[4096];
  for (;;) {
    Transfer extra = read_fully(fd.get(), more, sizeof more);
    bytes.append(more, extra.bytes);
    if (extra.bytes < sizeof more) break;
  }
  return bytes;
}

}  // namespace platform::kernel
