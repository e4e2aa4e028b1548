// WriteNewMessageFile, NameNewMessageFiles and StoreNewMessage: the store step of copies
// (a flushed temporary file, then a free number under the folder's lock) for messages that
// come from outside the store, named one at a time or in batches under one lock.
#include "mailstore/mailstore.h"

#include "mailstore/durable_copy.h"
#include "mailstore/file_lock.h"
#include "mailstore/path_text.h"
#include "mailstore/seq.h"
#include "mailstore/store_message.h"
#include "mailstore/temp_file.h"

static_assert(NewMessagePathSize == TempPathSize, "a new message's path holds a temporary file's");

Outcome WriteNewMessageFile(LPCSTR folder, std::string_view bytes, NewMessageFile& file) {
  file.number = 0;
  return WriteIntoTempFile(bytes, folder, file.path);
}

size_t NameNewMessageFiles(LPCSTR folder, std::span<NewMessageFile> files, DWORD patience, Outcome& outcome) {
  outcome = Done();
  if (files.empty()) return 0;
  CHAR seqPath[MessagePathSize];
  if (!SeqPathOf(folder, seqPath)) {
    outcome = Undone(OutcomeRefused, ReasonPathTooLong);
    return 0;
  }
  HANDLE lock = INVALID_HANDLE_VALUE;
  outcome = LockFolder(folder, patience, lock);
  if (outcome.kind != OutcomeDone) return 0;
  SeqState seq = ReadSeqState(seqPath);
  LONG number = seq.number;
  size_t named = 0;
  for (NewMessageFile& file : files) {
    // One flush of the folder after the last rename puts every new name of it on the disk.
    DWORD flags = named + 1 == files.size() ? MOVEFILE_WRITE_THROUGH : 0;
    CHAR target[MessagePathSize];
    BOOL otherFileSystem = FALSE;
    outcome = RenameToFreeNumber(file.path, folder, number, flags, target, otherFileSystem);
    if (outcome.kind != OutcomeDone) break;
    SetPathText(file.path, sizeof file.path, target);
    file.number = number;
    number = FollowingSeq(number);
    ++named;
  }
  // A SEQ that is a link, a folder, a device or another user's file is never written.
  if (named && SeqWritable(seq.kind)) WriteSeq(seqPath, number);
  CloseHandle(lock);
  return named;
}

Outcome StoreNewMessage(LPCSTR folder, std::string_view bytes, DWORD patience, NewMessageFile& stored) {
  Outcome o = WriteNewMessageFile(folder, bytes, stored);
  if (o.kind != OutcomeDone) return o;
  if (NameNewMessageFiles(folder, std::span(&stored, 1), patience, o) == 1) return o;
  DeleteFileA(stored.path);
  return o;
}
