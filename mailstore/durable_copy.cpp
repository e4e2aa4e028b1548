// CopyIntoTempFile and WriteIntoTempFile: blocks written until the source ends, then
// FlushFileBuffers, and the file removed again when anything on the way failed.
#include "mailstore/durable_copy.h"

#include "mailstore/temp_file.h"

namespace {

constexpr DWORD CopyBlockSize = 65536;
// Bytes in memory go out in pieces a DWORD count can carry.
constexpr size_t LargestWrite = 1u << 30;

// FALSE when a write fails or stores fewer bytes than it was given (ERROR_DISK_FULL then,
// as the platform reports a short write on a full disk).
BOOL WriteWhole(HANDLE to, const void* bytes, DWORD count) {
  DWORD written = 0;
  if (!WriteFile(to, bytes, count, &written, nullptr)) return FALSE;
  if (written == count) return TRUE;
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}

// FALSE when a read or a write fails or a write stores fewer bytes than were read.
BOOL CopyBlocks(HANDLE from, HANDLE to) {
  BYTE block[CopyBlockSize];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(from, block, CopyBlockSize, &read, nullptr)) return FALSE;
    if (read == 0) return TRUE;
    if (!WriteWhole(to, block, read)) return FALSE;
  }
}

BOOL WriteBytes(HANDLE to, std::string_view bytes) {
  while (!bytes.empty()) {
    size_t part = bytes.size() < LargestWrite ? bytes.size() : LargestWrite;
    if (!WriteWhole(to, bytes.data(), static_cast<DWORD>(part))) return FALSE;
    bytes.remove_prefix(part);
  }
  return TRUE;
}

// Flushes and closes the file; a cut or unflushed one must never be given a message's
// name, so it goes again, with the first failure as the reason.
Outcome Finish(HANDLE file, BOOL complete, LPCSTR path) {
  complete = complete && FlushFileBuffers(file);
  DWORD error = complete ? 0 : GetLastError();
  if (!CloseHandle(file) && complete) {
    complete = FALSE;
    error = GetLastError();
  }
  if (complete) return Done();
  DeleteFileA(path);
  return Undone(OutcomeFailed, ReasonWriteFailed, error);
}

}  // namespace

Outcome CopyIntoTempFile(HANDLE source, LPCSTR folder, CHAR (&copyPath)[TempPathSize]) {
  if (SetFilePointer(source, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
    return Undone(OutcomeFailed, ReasonCannotOpen, GetLastError());
  HANDLE to = CreateTempFile(folder, source, copyPath);
  if (to == INVALID_HANDLE_VALUE) return Undone(OutcomeFailed, ReasonTargetUnusable, GetLastError());
  return Finish(to, CopyBlocks(source, to), copyPath);
}

Outcome WriteIntoTempFile(std::string_view bytes, LPCSTR folder, CHAR (&path)[TempPathSize]) {
  HANDLE to = CreateTempFile(folder, nullptr, path);
  if (to == INVALID_HANDLE_VALUE) return Undone(OutcomeFailed, ReasonTargetUnusable, GetLastError());
  return Finish(to, WriteBytes(to, bytes), path);
}
