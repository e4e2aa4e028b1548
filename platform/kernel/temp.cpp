// GetTempPathA and GetTempFileNameA: the temporary folder from $TMPDIR, and new file
// names "<folder>/<prefix><hex>.tmp" that are created when the caller asks for one.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/errors.h"
#include "kernel/unique_fd.h"

using namespace platform::kernel;

namespace {

std::string temp_folder() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = (dir && *dir) ? dir : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

std::string temp_name(LPCSTR path, LPCSTR prefix, UINT number) {
  std::string name(path);
  if (!name.empty() && name.back() != '/') name += '/';
  if (prefix) name.append(prefix, strnlen(prefix, 3));
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X.tmp", number);
  return name + hex;
}

// Numbers run on from the last one handed out; the series starts at a value drawn from
// the clock and the process id, so processes rarely have to step over each other's files.
std::atomic<UINT> g_next_number{0};

UINT next_number(UINT n) { return n >= 0xFFFF ? 1 : n + 1; }

UINT first_candidate() {
  UINT n = g_next_number.load();
  if (n == 0) n = (GetTickCount() ^ (static_cast<UINT>(::getpid()) << 4)) & 0xFFFF;
  return n ? n : 1;
}

}  // namespace

extern "C" DWORD WINAPI GetTempPathA(DWORD size, LPSTR buffer) {
  std::string path = temp_folder();
  auto needed = static_cast<DWORD>(path.size() + 1);
  if (!buffer || size < needed) return needed;
  std::memcpy(buffer, path.c_str(), needed);
  return needed - 1;
}

extern "C" UINT WINAPI GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
  if (!path || !tempFileName) return fail(ERROR_INVALID_PARAMETER, 0u);
  // The caller's buffer holds MAX_PATH characters.
  if (temp_name(path, prefix, 0xFFFF).size() >= MAX_PATH) return fail(ERROR_BUFFER_OVERFLOW, 0u);
  if (unique != 0) {
    std::string name = temp_name(path, prefix, unique & 0xFFFF);
    std::memcpy(tempFileName, name.c_str(), name.size() + 1);
    return unique;
  }
  UINT number = first_candidate();
  for (UINT tries = 0; tries < 0xFFFF; ++tries, number = next_number(number)) {
    std::string name = temp_name(path, prefix, number);
    // A temporary file is its creator's alone, as in the per-user temporary folder of the
    // platform.
    UniqueFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd) {
      g_next_number.store(next_number(number));
      std::memcpy(tempFileName, name.c_str(), name.size() + 1);
      return number;
    }
    if (errno != EEXIST) return fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : error_from_errno(errno), 0u);
  }
  return fail(ERROR_FILE_EXISTS, 0u);
}
