// RemoveStaleTempFile: the name first, then the age from the listed write time. An hour
// is far beyond the longest rewrite or copy, so a file that old belongs to no live one.
#include "mailstore/stale_temp.h"

#include "mailstore/mailstore.h"
#include "mailstore/path_text.h"
#include "mailstore/temp_file.h"

namespace {

constexpr unsigned long long FileTimeTicksPerHour = 36000000000ull;  // 100 ns each

}  // namespace

void RemoveStaleTempFile(LPCSTR folder, LPCSTR name, DWORD attributes, LONGLONG lastWrite) {
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) || !IsTempFileName(name)) return;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  auto written = static_cast<unsigned long long>(lastWrite);
  unsigned long long current = static_cast<unsigned long long>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
  if (current < written || current - written < FileTimeTicksPerHour) return;
  CHAR path[MessagePathSize];
  if (SetPathText(path, sizeof path, folder) && AppendPathText(path, sizeof path, name)) DeleteFileA(path);
}
