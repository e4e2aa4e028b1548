// CopyFileContents: a file copied in blocks of 256 bytes, optionally deleting the source
// once every byte has reached the target.
#pragma once

#include "common/str255.h"

enum CopyOutcome : BYTE {
  CopyFailed = 0,
  Copied = 1,
  CopiedAndSourceDeleted = 2,
};

// Replaces the target with a copy of the source. A copy that cannot be completed gives
// CopyFailed, never deletes the source and leaves no partial target behind; with `move`
// set, the source is deleted after a complete copy (a deletion that fails leaves Copied).
// The store copies and moves through a flushed temporary file (mailstore/); this plain
// copy stays as the shared routine it has always been, with its tests.
CopyOutcome CopyFileContents(const Str255& source, const Str255& target, BOOL move);
