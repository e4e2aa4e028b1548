// CopyFileContents: a file copied in blocks of 256 bytes, optionally deleting the source
// once every byte has reached the target.
#pragma once

#include <span>

#include "common/str255.h"

enum CopyOutcome : BYTE {
  CopyFailed = 0,
  Copied = 1,
  CopiedAndSourceDeleted = 2,
};

// The one block copy of the centre, for this copy and the store's durable ones. It reads
// into `block` and writes what each read delivered, until the end: with AfterShortRead
// the read that delivers less than a whole block is written too (even when it delivered
// nothing) and ends the copy; with AtEmptyRead a read that delivers nothing ends it.
// FALSE when a read or a write fails or a write stores fewer bytes than it was given
// (then with ERROR_DISK_FULL, as on a full disk).
enum class CopyEnd { AfterShortRead, AtEmptyRead };
BOOL CopyBlocks(HANDLE from, HANDLE to, std::span<BYTE> block, CopyEnd end);
// One write of `count` bytes that stores all of them, as above.
BOOL WriteWhole(HANDLE to, const void* bytes, DWORD count);

// Replaces the target with a copy of the source. A copy that cannot be completed gives
// CopyFailed, never deletes the source and leaves no partial target behind; with `move`
// set, the source is deleted after a complete copy (a deletion that fails leaves Copied).
// The store copies and moves through a flushed temporary file (mailstore/); this plain
// copy stays as the shared routine it has always been, with its tests.
CopyOutcome CopyFileContents(const Str255& source, const Str255& target, BOOL move);
