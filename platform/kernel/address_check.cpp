// IsBadWritePtr: whether a byte range lies wholly in writable mappings of the process,
// as /proc/self/maps lists them.
#include <fcntl.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/file_io.h"
#include "kernel/unique_fd.h"
#include "platform/win32.h"

using namespace platform::kernel;

namespace {

struct Mapping {
  uintptr_t begin = 0;
  uintptr_t end = 0;
  bool writable = false;
};

// The maps file is generated as it is read, so it has no size to ask for in advance.
std::string read_maps() {
  std::string text;
  UniqueFd fd(::open("/proc/self/maps", O_RDONLY | O_CLOEXEC));
  if (!fd) return text;
  char chunk[16384];
  for (;;) {
    Transfer t = read_fully(fd.get(), chunk, sizeof chunk);
    text.append(chunk, t.bytes);
    if (t.bytes < sizeof chunk) break;
  }
  return text;
}

// Lines read "begin-end perms offset dev inode path", addresses in hex, in address order.
std::vector<Mapping> mappings() {
  std::vector<Mapping> out;
  std::string text = read_maps();
  const char* p = text.c_str();
  while (*p) {
    char* rest = nullptr;
    Mapping m;
    m.begin = std::strtoull(p, &rest, 16);
    if (*rest == '-') m.end = std::strtoull(rest + 1, &rest, 16);
    while (*rest == ' ') ++rest;
    m.writable = rest[0] && rest[1] == 'w';
    out.push_back(m);
    while (*rest && *rest != '\n') ++rest;
    p = *rest ? rest + 1 : rest;
  }
  return out;
}

}  // namespace

extern "C" BOOL WINAPI IsBadWritePtr(LPVOID pointer, UINT_PTR size) {
  if (size == 0) return FALSE;
  auto begin = reinterpret_cast<uintptr_t>(pointer);
  uintptr_t end = 0;
  if (!pointer || __builtin_add_overflow(begin, size, &end)) return TRUE;
  // Walk the adjoining writable mappings from the first byte until the range is covered.
  uintptr_t covered = begin;
  for (const Mapping& m : mappings()) {
    if (m.end <= covered) continue;
    if (m.begin > covered || !m.writable) return TRUE;
    covered = m.end;
    if (covered >= end) return FALSE;
  }
  return TRUE;
}
