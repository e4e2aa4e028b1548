// A copy of an open file, or of bytes in memory, into a new temporary file of a folder
// that is on the disk when it reports success: every byte written, the file flushed and
// closed. One that fails leaves no file behind and the reason as the last error.
#pragma once

#include <string_view>

#include "mailstore/mailstore.h"

// Copies `source` from its start into a new temporary file in `folder` (a path with its
// closing separator), which takes the source's permission bits; its path comes back in
// `copyPath`. FALSE when a read or a write fails or stores less than was read.
BOOL CopyIntoTempFile(HANDLE source, LPCSTR folder, CHAR (&copyPath)[MessagePathSize]);
// Writes `bytes` into a new temporary file in `folder`, for the owner alone; its path
// comes back in `path`. FALSE when a write fails or stores less than it was given
// (ERROR_DISK_FULL when the platform gave no other reason).
BOOL WriteIntoTempFile(std::string_view bytes, LPCSTR folder, CHAR (&path)[MessagePathSize]);
