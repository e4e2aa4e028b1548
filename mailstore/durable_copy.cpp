// CopyIntoTempFile: blocks read and written until the source ends, then FlushFileBuffers.
#include "mailstore/durable_copy.h"

#include "mailstore/temp_file.h"

namespace {

constexpr DWORD CopyBlockSize = 65536;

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

Outcome CopyIntoTempFile(HANDLE source, LPCSTR folder, CHAR (&copyPath)[TempPathSize]) {
  if (SetFilePointer(source, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
    return Undone(OutcomeFailed, ReasonCannotOpen, GetLastError());
  HANDLE to = CreateTempFile(folder, source, copyPath);
  if (to == INVALID_HANDLE_VALUE) return Undone(OutcomeFailed, ReasonTargetUnusable, GetLastError());
  BOOL complete = CopyBlocks(source, to) && FlushFileBuffers(to);
  DWORD error = complete ? 0 : GetLastError();
  if (!CloseHandle(to) && complete) {
    complete = FALSE;
    error = GetLastError();
  }
  if (complete) return Done();
  // A cut copy must never be given a message's name.
  DeleteFileA(copyPath);
  return Undone(OutcomeFailed, ReasonWriteFailed, error);
}
