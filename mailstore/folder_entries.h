// A folder's entries as the platform's search lists them, and the FILETIME ticks their
// times are given in: the one search loop of the store's folder lists, its stale-file
// sweeps and the cache folder's upkeep.
#pragma once

#include "platform/win32.h"

constexpr ULONGLONG TicksPerHour = 36000000000ull;  // FILETIME ticks are 100 ns each

inline ULONGLONG FileTimeTicks(const FILETIME& time) {
  return static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// The system time as FILETIME ticks.
ULONGLONG CurrentTicks();

// Calls `visit` with each entry the search `pattern` (a folder's path and a pattern such as
// "*.") finds, in the platform's listing order; nothing when the search finds nothing.
template <typename Visit>
void ForEachFolderEntry(LPCSTR pattern, Visit&& visit) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA(pattern, &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    visit(static_cast<const WIN32_FIND_DATAA&>(entry));
  } while (FindNextFileA(search, &entry));
  FindClose(search);
}
