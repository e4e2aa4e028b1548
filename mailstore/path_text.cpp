// Appending to fixed path fields and finding a path's folder part.
#include "mailstore/path_text.h"

#include <cstring>

#include "common/common.h"

// Setting empties the field and then appends, so both writers share one bounds check; the folder
// length comes from a scan that remembers the last separator.
BOOL AppendPathText(CHAR* field, size_t size, std::string_view text) {
  size_t used = strnlen(field, size);
  // Equality is refused to leave room for the NUL: with size 8 and 3 used, at most 4 characters
  // fit.
  if (used >= size || text.size() >= size - used) return FALSE;
  std::memcpy(field + used, text.data(), text.size());
  field[used + text.size()] = '\0';
  return TRUE;
}

BOOL SetPathText(CHAR* field, size_t size, std::string_view text) {
  if (size == 0) return FALSE;
  field[0] = '\0';
  return AppendPathText(field, size, text);
}

size_t FolderPartLength(LPCSTR path) {
  size_t folder = 0;
  for (size_t i = 0; path[i]; ++i)
    if (IsPathSeparator(path[i])) folder = i + 1;
  return folder;
}
