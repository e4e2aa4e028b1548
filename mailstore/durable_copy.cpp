// CopyFileDurably: blocks read and written until the source ends, then FlushFileBuffers.
#include "mailstore/durable_copy.h"

namespace {

constexpr DWORD CopyBlockSize = 16384;

// FALSE when a read or a write fails or a write stores fewer bytes than were read.
BOOL CopyBlocks(HANDLE from, HANDLE to) {
  BYTE block[CopyBlockSize];
  for (;;) {
    DWORD read = 0, written = 0;
    if (!ReadFile(from, block, CopyBlockSize, &read, nullptr)) return FALSE;
    if (read == 0) return TRUE;
    if (!WriteFile(to, block, read, &written, nullptr) || written != read) return FALSE;
  }
}

}  // namespace

DurableCopyOutcome CopyFileDurably(LPCSTR source, LPCSTR target, DWORD creation) {
  HANDLE from = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (from == INVALID_HANDLE_VALUE) return DurableCopyFailed;
  HANDLE to = CreateFileA(target, GENERIC_WRITE, FILE_SHARE_READ, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (to == INVALID_HANDLE_VALUE) {
    BOOL taken = creation == CREATE_NEW && GetLastError() == ERROR_FILE_EXISTS;
    CloseHandle(from);
    return taken ? DurableCopyTargetTaken : DurableCopyFailed;
  }
  BOOL complete = CopyBlocks(from, to) && FlushFileBuffers(to);
  CloseHandle(from);
  complete = CloseHandle(to) && complete;
  if (complete) return DurableCopyDone;
  // A cut new file would be listed as a message of its own.
  if (creation == CREATE_NEW) DeleteFileA(target);
  return DurableCopyFailed;
}
