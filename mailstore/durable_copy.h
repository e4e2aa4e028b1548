// A copy of an open file into a new temporary file of a folder that is on the disk when
// it reports success: every byte written, the copy flushed and closed. A copy that fails
// leaves no file behind.
#pragma once

#include <string_view>

#include "mailstore/temp_file.h"

// Copies `source` from its start into a new temporary file in `folder` (a path with its
// closing separator), which takes the source's permission bits; its path comes back in
// `copyPath`. ReasonTargetUnusable when no file can be made there, ReasonWriteFailed when
// a read or a write fails or stores less than was read.
Outcome CopyIntoTempFile(HANDLE source, LPCSTR folder, CHAR (&copyPath)[TempPathSize]);
// Writes `bytes` into a new temporary file in `folder`, for the owner alone; its path
// comes back in `path`. ReasonTargetUnusable when no file can be made there,
// ReasonWriteFailed when a write or the flush fails or a write stores less than it was
// given (then with ERROR_DISK_FULL).
Outcome WriteIntoTempFile(std::string_view bytes, LPCSTR folder, CHAR (&path)[TempPathSize]);
