// File attributes and file times as the platform reports them, from stat(2) data.
#pragma once

#include <sys/stat.h>

#include "platform/win32.h"

namespace platform::kernel {

// The platform's read-only attribute: the owner's write bit is clear. The permission
// bits decide, not the caller's rights (root included), so it is a property of the file
// as on the platform, where such a file is neither opened for writing nor replaced.
inline bool read_only(const struct stat& st) { return !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) == 0; }

// FILE_ATTRIBUTE_DIRECTORY for folders; FILE_ATTRIBUTE_NORMAL for other entries, with
// FILE_ATTRIBUTE_READONLY added for a read-only file and for one this process may not
// write (`process_may_write` false: write_access.h).
inline DWORD attributes_of(const struct stat& st, bool process_may_write) {
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (read_only(st) || !process_may_write) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

// 100-nanosecond intervals since 1601-01-01, the platform's file time.
inline FILETIME file_time_of(const struct timespec& t) {
  constexpr int64_t seconds_from_1601_to_1970 = 11644473600LL;
  int64_t ticks = (static_cast<int64_t>(t.tv_sec) + seconds_from_1601_to_1970) * 10000000LL + t.tv_nsec / 100;
  if (ticks < 0) ticks = 0;
  auto u = static_cast<uint64_t>(ticks);
  return FILETIME{static_cast<DWORD>(u), static_cast<DWORD>(u >> 32)};
}

}  // namespace platform::kernel
