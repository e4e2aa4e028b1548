// RemoveStaleTempFile: the name first, then the age from the listed write time. An hour
// is far beyond the longest rewrite, copy or profile write, so a file that old belongs to
// no live one. RemoveStaleTempFilesBeside: the same over a folder's names without a dot.
#include "mailstore/stale_temp.h"

#include "mailstore/mailstore.h"
#include "mailstore/path_text.h"
#include "mailstore/temp_file.h"

namespace {

constexpr unsigned long long FileTimeTicksPerHour = 36000000000ull;  // 100 ns each

unsigned long long Ticks(const FILETIME& t) {
  return static_cast<unsigned long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime;
}

}  // namespace

void RemoveStaleTempFilesBeside(LPCSTR path) {
  CHAR folder[MessagePathSize];
  if (!SetPathText(folder, sizeof folder, std::string_view(path, FolderPartLength(path)))) return;
  CHAR pattern[MessagePathSize + 2];
  if (!SetPathText(pattern, sizeof pattern, folder) || !AppendPathText(pattern, sizeof pattern, "*.")) return;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA(pattern, &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do RemoveStaleTempFile(folder, entry);
  while (FindNextFileA(search, &entry));
  FindClose(search);
}

void RemoveStaleTempFile(LPCSTR folder, const WIN32_FIND_DATAA& entry) {
  if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsTempFileName(entry.cFileName)) return;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  unsigned long long written = Ticks(entry.ftLastWriteTime);
  if (Ticks(now) < written || Ticks(now) - written < FileTimeTicksPerHour) return;
  CHAR path[TempPathSize];
  if (SetPathText(path, sizeof path, folder) && AppendPathText(path, sizeof path, entry.cFileName)) DeleteFileA(path);
}
