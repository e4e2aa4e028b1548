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

BOOL CopyIntoTempFile(HANDLE source, LPCSTR folder, CHAR (&copyPath)[MessagePathSize]) {
  if (SetFilePointer(source, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return FALSE;
  HANDLE to = CreateTempFile(folder, source, copyPath);
  if (to == INVALID_HANDLE_VALUE) return FALSE;
  BOOL complete = CopyBlocks(source, to) && FlushFileBuffers(to);
  complete = CloseHandle(to) && complete;
  // A cut copy must never be given a message's name.
  if (!complete) DeleteFileA(copyPath);
  return complete;
}
