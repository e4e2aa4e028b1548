// The steps of the kernel's file calls that change the disk: flushes, renames, links and
// deletions, each passing the kernel's fault seam first (writes do so in write_fully).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/win32.h"

namespace platform::kernel {

// fsync(2) of an open descriptor: ERROR_SUCCESS or the failure's code.
DWORD flush_descriptor(int fd);
// Makes the entries of the folder holding `path` durable (a rename or a new name in it).
DWORD flush_folder_of(std::string_view path);
// Renames `from` to `to`. With `replace` an existing `to` is replaced in one step;
// without it an existing `to` is never touched and the answer is ERROR_ALREADY_EXISTS
// (renameat2's RENAME_NOREPLACE, or where a file system refuses that flag a new link
// and the removal of the old name).
DWORD rename_entry(const char* from, const char* to, bool replace);
// unlink(2): ERROR_SUCCESS or the failure's code.
DWORD remove_entry(const char* path);
// How many renames and removals this process has tried so far: a file a search opened
// while listing stands for its name only while no name has changed since.
uint64_t name_changes();

}  // namespace platform::kernel
