// Flushes, renames, links and deletions on POSIX calls, each counted as a step for the
// injected faults before it happens.
#include "kernel/file_steps.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "kernel/errors.h"
#include "kernel/fault_hooks.h"
#include "kernel/unique_fd.h"

namespace platform::kernel {
namespace {

std::atomic<uint64_t> g_name_changes{0};

DWORD injected(FileStep step) { return at_file_step(step).error; }

// Where RENAME_NOREPLACE is refused: link(2) fails on an existing name in one step, so
// the old name goes only once the new one stands. A crash in between leaves both names
// for one file, never a replaced one.
DWORD link_then_remove(const char* from, const char* to) {
  if (DWORD e = injected(FileStep::link)) return e;
  if (::link(from, to) != 0) return errno == EEXIST ? ERROR_ALREADY_EXISTS : error_for_path(errno, to);
  return remove_entry(from);
}

}  // namespace

DWORD flush_descriptor(int fd) {
  if (DWORD e = injected(FileStep::flush)) return e;
  // EINVAL: a descriptor that cannot be flushed (a pipe, some special files) holds nothing.
  if (::fsync(fd) != 0 && errno != EINVAL) return error_from_errno(errno, ERROR_WRITE_FAULT);
  return ERROR_SUCCESS;
}

DWORD flush_folder_of(std::string_view path) {
  std::string folder(folder_of(path));
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return error_from_errno(errno);
  return flush_descriptor(fd.get());
}

DWORD rename_entry(const char* from, const char* to, bool replace) {
  if (DWORD e = injected(FileStep::rename)) return e;
  ++g_name_changes;
  if (replace) return ::rename(from, to) == 0 ? ERROR_SUCCESS : error_for_path(errno, to);
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return ERROR_SUCCESS;
  if (errno == EEXIST) return ERROR_ALREADY_EXISTS;
  if (errno != EINVAL && errno != ENOSYS) return error_for_path(errno, to);
  return link_then_remove(from, to);
}

DWORD remove_entry(const char* path) {
  if (DWORD e = injected(FileStep::remove)) return e;
  ++g_name_changes;
  return ::unlink(path) == 0 ? ERROR_SUCCESS : error_for_path(errno, path);
}

uint64_t name_changes() { return g_name_changes.load(); }

}  // namespace platform::kernel
