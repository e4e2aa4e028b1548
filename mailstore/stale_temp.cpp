// RemoveStaleTempFile: the name first, then the age from the listed write time. An hour
// is far beyond the longest rewrite, copy or profile write, so a file that old belongs to
// no live one. RemoveStaleTempFilesBeside: the same over a folder's names without a dot.
#include "mailstore/stale_temp.h"

#include "mailstore/mailstore.h"
#include "mailstore/path_text.h"
#include "mailstore/temp_file.h"

namespace {

constexpr unsigned long long FileTimeTicksPerHour = 36000000000ull;  // 100 ns each

}  // namespace

void RemoveStaleTempFilesBeside(LPCSTR path) {
  CHAR folder[MessagePathSize];
  if (!SetPathText(folder, sizeof folder, std::string_view(path, FolderPartLength(path)))) return;
  CHAR pattern[MessagePathSize + 2];
  if (!SetPathText(pattern, sizeof pattern, folder) || !AppendPathText(pattern, sizeof pattern, "*.")) return;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA(pattern, &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    auto lastWrite = static_cast<LONGLONG>(static_cast<unsigned long long>(entry.ftLastWriteTime.dwHighDateTime) << 32 |
                                           entry.ftLastWriteTime.dwLowDateTime);
    RemoveStaleTempFile(folder, entry.cFileName, entry.dwFileAttributes, lastWrite);
  } while (FindNextFileA(search, &entry));
  FindClose(search);
}

void RemoveStaleTempFile(LPCSTR folder, LPCSTR name, DWORD attributes, LONGLONG lastWrite) {
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) || !IsTempFileName(name)) return;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  auto written = static_cast<unsigned long long>(lastWrite);
  unsigned long long current = static_cast<unsigned long long>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
  if (current < written || current - written < FileTimeTicksPerHour) return;
  CHAR path[TempPathSize];
  if (SetPathText(path, sizeof path, folder) && AppendPathText(path, sizeof path, name)) DeleteFileA(path);
}
