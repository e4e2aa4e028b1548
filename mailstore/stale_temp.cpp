// RemoveStaleTempFile: the name first, then the age from the listed write time. An hour
// is far beyond the longest rewrite or copy, so a file that old belongs to no live one.
#include "mailstore/stale_temp.h"

#include "mailstore/message_item.h"
#include "mailstore/path_text.h"
#include "mailstore/temp_file.h"

namespace {

constexpr unsigned long long FileTimeTicksPerHour = 36000000000ull;  // 100 ns each

unsigned long long Ticks(const FILETIME& t) {
  return static_cast<unsigned long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime;
}

}  // namespace

void RemoveStaleTempFile(LPCSTR folder, const WIN32_FIND_DATAA& entry) {
  if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsTempFileName(entry.cFileName)) return;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  unsigned long long written = Ticks(entry.ftLastWriteTime);
  if (Ticks(now) < written || Ticks(now) - written < FileTimeTicksPerHour) return;
  CHAR path[MessagePathSize];
  if (SetPathText(path, sizeof path, folder) && AppendPathText(path, sizeof path, entry.cFileName)) DeleteFileA(path);
}
