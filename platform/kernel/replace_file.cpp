// Atomic replacement of a file through a temporary file and a rename.
#include "kernel/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

#include "kernel/attributes.h"
#include "kernel/errors.h"
#include "kernel/file_io.h"
#include "kernel/file_steps.h"
#include "kernel/ownership.h"
#include "kernel/unique_fd.h"
#include "kernel/write_access.h"

namespace platform::kernel {
namespace {

std::string followed(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Names follow each other from a start drawn from the clock and the process, so that two
// processes rarely try the same one.
uint32_t next_temp_number() {
  static std::atomic<uint32_t> next{static_cast<uint32_t>(::time(nullptr)) * 2654435761u ^
                                    static_cast<uint32_t>(::getpid()) << 16};
  return next += 0x9E3779B9u;
}

// A new file beside `target`, for the owner alone; its name is returned through `name`.
// The name has one fixed form that no user chooses, "kvt", eight hexadecimal digits
// (capitals) and "-tmp", the form of the mail store's temporary files, so that the file a
// crash leaves behind can be told from every other and removed later.
UniqueFd create_sibling(const std::string& target, std::string& name) {
  std::string folder(folder_of(target));
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char leaf[32];
    std::snprintf(leaf, sizeof leaf, "/kvt%08X-tmp", static_cast<unsigned>(next_temp_number()));
    name = folder + leaf;
    UniqueFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd || errno != EEXIST) return fd;
  }
  return UniqueFd();
}

DWORD write_and_flush(int fd, std::string_view bytes, Flush flush) {
  Transfer t = write_fully(fd, bytes.data(), bytes.size());
  if (t.error != ERROR_SUCCESS) return t.error;
  // A write that stored less than asked for would leave a cut file behind the rename.
  if (t.bytes != bytes.size()) return ERROR_DISK_FULL;
  return flush == Flush::now ? flush_descriptor(fd) : ERROR_SUCCESS;
}

void sync_path(const std::string& path, int flags) {
  UniqueFd fd(::open(path.c_str(), flags | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

// The files (and their folders) replaced without a flush yet; flushed at exit at the
// latest. Their text is on its place already, so these flushes are no steps of a change.
class LaterFiles {
 public:
  ~LaterFiles() { flush(); }
  void add(const std::string& path) { paths_.insert(path); }
  void flush() {
    std::set<std::string> folders;
    for (const std::string& p : paths_) {
      sync_path(p, O_RDONLY);
      folders.insert(std::string(folder_of(p)));
    }
    for (const std::string& f : folders) sync_path(f, O_RDONLY | O_DIRECTORY);
    paths_.clear();
  }

 private:
  std::set<std::string> paths_;
};

LaterFiles& later_files() {
  static LaterFiles files;
  return files;
}

}  // namespace

DWORD replace_file(const std::string& path, std::string_view bytes, Flush flush) {
  std::string target = followed(path);
  struct stat old {};
  bool existed = ::stat(target.c_str(), &old) == 0;
  if (existed && (read_only(old) || !entry_writable(AT_FDCWD, target.c_str()))) return ERROR_ACCESS_DENIED;
  std::string temp;
  UniqueFd fd = create_sibling(target, temp);
  if (!fd) return error_for_path(errno, target);
  if (existed) take_mode_and_owner(fd.get(), old);
  else ::fchmod(fd.get(), 0666 & ~creation_mask());
  DWORD error = write_and_flush(fd.get(), bytes, flush);
  if (error == ERROR_SUCCESS && fd.close() != 0) error = error_from_errno(errno, ERROR_WRITE_FAULT);
  if (error == ERROR_SUCCESS) error = rename_entry(temp.c_str(), target.c_str(), true);
  if (error != ERROR_SUCCESS) {
    ::unlink(temp.c_str());
    return error;
  }
  if (flush == Flush::later)
    later_files().add(target);
  else
    flush_folder_of(target);
  return ERROR_SUCCESS;
}

void flush_later_files() { later_files().flush(); }

}  // namespace platform::kernel
