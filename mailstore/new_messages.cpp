// WriteNewMessageFile, NameNewMessageFiles and StoreNewMessage: the store step of copies
// (a flushed temporary file, then a free number under the folder's lock) for messages that
// come from outside the store.
#include "mailstore/mailstore.h"

#include "mailstore/durable_copy.h"
#include "mailstore/file_lock.h"
#include "mailstore/path_text.h"
#include "mailstore/seq.h"
#include "mailstore/store_message.h"

BOOL WriteNewMessageFile(LPCSTR folder, std::string_view bytes, NewMessageFile& file) {
  file.number = 0;
  return WriteIntoTempFile(bytes, folder, file.path);
}

size_t NameNewMessageFiles(LPCSTR folder, std::span<NewMessageFile> files, DWORD patience) {
  CHAR seqPath[MessagePathSize];
  if (!SeqPathOf(folder, seqPath)) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  if (files.empty()) return 0;
  HANDLE lock = LockFolder(folder, patience);
  if (lock == INVALID_HANDLE_VALUE) return 0;
  SeqState seq = ReadSeqState(seqPath);
  LONG number = seq.number;
  size_t named = 0;
  DWORD error = ERROR_SUCCESS;
  for (NewMessageFile& file : files) {
    // One flush of the folder after the last rename puts every new name of it on the disk.
    DWORD flags = named + 1 == files.size() ? MOVEFILE_WRITE_THROUGH : 0;
    CHAR target[MessagePathSize];
    error = RenameToFreeNumber(file.path, folder, number, flags, target);
    if (error != ERROR_SUCCESS) break;
    SetPathText(file.path, sizeof file.path, target);
    file.number = number;
    number = FollowingSeq(number);
    ++named;
  }
  // A SEQ that is a link, a folder or a device is never written.
  if (named && seq.kind != SeqUnusable) WriteSeq(seqPath, number);
  CloseHandle(lock);
  SetLastError(error);
  return named;
}

BOOL StoreNewMessage(LPCSTR folder, std::string_view bytes, DWORD patience, NewMessageFile& stored) {
  if (!WriteNewMessageFile(folder, bytes, stored)) return FALSE;
  if (NameNewMessageFiles(folder, std::span(&stored, 1), patience) == 1) return TRUE;
  DWORD error = GetLastError();
  DeleteFileA(stored.path);
  SetLastError(error);
  return FALSE;
}
