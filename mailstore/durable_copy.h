// A file copy that is on the disk when it reports success: every byte written, the
// target flushed and closed; a copy that fails leaves no target of its own behind.
#pragma once

#include "platform/win32.h"

enum DurableCopyOutcome {
  DurableCopyFailed,       // nothing of the copy is left; an existing target is as it was
  DurableCopyDone,         // the target holds every byte of the source, flushed
  DurableCopyTargetTaken,  // CREATE_NEW only: an entry of the target's name exists
};

// Copies `source` into `target`, which is opened with `creation` (CREATE_NEW for a file
// that must not exist yet, TRUNCATE_EXISTING for one the caller created).
DurableCopyOutcome CopyFileDurably(LPCSTR source, LPCSTR target, DWORD creation);
