// RemoveStaleTempFile: the name first, then the age from the listed write time. An hour
// is far beyond the longest rewrite, copy or profile write, so a file that old belongs to
// no live one. RemoveStaleTempFilesBeside: the same over a folder's names without a dot.
#include "mailstore/stale_temp.h"

#include "mailstore/folder_entries.h"
#include "mailstore/mailstore.h"
#include "mailstore/path_text.h"
#include "mailstore/temp_file.h"

void RemoveStaleTempFilesBeside(LPCSTR path) {
  CHAR folder[MessagePathSize];
  if (!SetPathText(folder, sizeof folder, std::string_view(path, FolderPartLength(path)))) return;
  CHAR pattern[MessagePathSize + sizeof "*."];
  if (!SetPathText(pattern, sizeof pattern, folder) || !AppendPathText(pattern, sizeof pattern, "*.")) return;
  ForEachFolderEntry(pattern, [&](const WIN32_FIND_DATAA& entry) {
    RemoveStaleTempFile(folder, entry.cFileName, entry.dwFileAttributes,
                        static_cast<LONGLONG>(FileTimeTicks(entry.ftLastWriteTime)));
  });
}

bool IsStaleTempFile(LPCSTR name, DWORD attributes, ULONGLONG lastWrite, ULONGLONG now) {
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) || !IsTempFileName(name)) return false;
  return now >= lastWrite && now - lastWrite >= TicksPerHour;
}

void RemoveStaleTempFile(LPCSTR folder, LPCSTR name, DWORD attributes, LONGLONG lastWrite) {
  if (!IsStaleTempFile(name, attributes, static_cast<ULONGLONG>(lastWrite), CurrentTicks())) return;
  CHAR path[TempPathSize];
  if (SetPathText(path, sizeof path, folder) && AppendPathText(path, sizeof path, name)) DeleteFileA(path);
}
