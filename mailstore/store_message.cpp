// StoreMessage and DeleteMessageFile: the source locked, then one rename to a free
// number that never replaces an entry (MoveFileExA without MOVEFILE_REPLACE_EXISTING),
// made for the file itself or for a flushed copy of it.
#include "mailstore/store_message.h"

#include "mailstore/durable_copy.h"
#include "mailstore/file_lock.h"
#include "mailstore/mailstore.h"
#include "mailstore/path_text.h"
#include "mailstore/seq.h"

DWORD RenameToFreeNumber(LPCSTR file, LPCSTR folder, LONG& number, DWORD flags, CHAR (&target)[MessagePathSize]) {
  for (LONG tries = 0; tries < LargestSeq; ++tries, number = FollowingSeq(number)) {
    if (!SetPathText(target, sizeof target, folder) ||
        !AppendPathText(target, sizeof target, MessageFileName(number).view()))
      return ERROR_BUFFER_OVERFLOW;
    if (MoveFileExA(file, target, flags)) return ERROR_SUCCESS;
    DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS) return error;
  }
  return ERROR_ALREADY_EXISTS;
}

BOOL SeqPathOf(LPCSTR folder, CHAR (&seqPath)[MessagePathSize]) {
  return SetPathText(seqPath, sizeof seqPath, folder) && AppendPathText(seqPath, sizeof seqPath, "SEQ");
}

namespace {

// The outcome of giving a file a message number.
enum Naming { Named, NotNamed, OtherFileSystem };

// Renames `file` to the first free number of the folder from its SEQ number on, under the
// folder's lock, and stores the number after it. The folder is flushed, so the new name
// is on the disk before a source goes.
Naming NameUnderFreeNumber(LPCSTR file, LPCSTR folder) {
  CHAR seqPath[MessagePathSize];
  if (!SeqPathOf(folder, seqPath)) return NotNamed;
  HANDLE lock = LockFolder(folder, CommandPatience);
  if (lock == INVALID_HANDLE_VALUE) return NotNamed;
  SeqState seq = ReadSeqState(seqPath);
  LONG number = seq.number;
  CHAR target[MessagePathSize];
  DWORD error = RenameToFreeNumber(file, folder, number, MOVEFILE_WRITE_THROUGH, target);
  // A SEQ that is a link, a folder or a device is never written: the next store searches
  // from its number again.
  if (error == ERROR_SUCCESS && seq.kind != SeqUnusable) WriteSeq(seqPath, FollowingSeq(number));
  CloseHandle(lock);
  if (error == ERROR_SUCCESS) return Named;
  return error == ERROR_NOT_SAME_DEVICE ? OtherFileSystem : NotNamed;
}

// The copy path: a flushed copy in the target folder, named; then, for a move, the
// source deleted only while it is still the file that was copied.
StoreOutcome StoreCopy(HANDLE source, LPCSTR sourcePath, const BY_HANDLE_FILE_INFORMATION& info, LPCSTR folder,
                       BOOL move) {
  CHAR copyPath[MessagePathSize];
  if (!CopyIntoTempFile(source, folder, copyPath)) return StoreFailed;
  if (NameUnderFreeNumber(copyPath, folder) != Named) {
    DeleteFileA(copyPath);
    return StoreFailed;
  }
  if (move && StillTheSameFile(sourcePath, info, TRUE) && DeleteFileA(sourcePath)) return StoreMoved;
  return StoreCopied;
}

}  // namespace

StoreOutcome StoreMessage(LPCSTR source, LPCSTR targetFolder, BOOL move) {
  BY_HANDLE_FILE_INFORMATION info;
  HANDLE held = OpenLockedFile(source, CommandPatience, info);
  if (held == INVALID_HANDLE_VALUE) return StoreFailed;
  StoreOutcome outcome = StoreFailed;
  Naming naming = move ? NameUnderFreeNumber(source, targetFolder) : NotNamed;
  if (naming == Named) outcome = StoreMoved;
  // A rename refused for another reason than a taken name (another file system, a
  // holder that does not share deletion) leaves the copy, which keeps the source.
  else outcome = StoreCopy(held, source, info, targetFolder, move);
  CloseHandle(held);
  return outcome;
}

BOOL DeleteMessageFile(LPCSTR path) {
  BY_HANDLE_FILE_INFORMATION info;
  HANDLE held = OpenLockedFile(path, CommandPatience, info);
  // A file that cannot be opened for reading can still be deleted, as the platform allows;
  // one that is locked, gone or replaced is not.
  if (held == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_ACCESS_DENIED && DeleteFileA(path);
  BOOL deleted = DeleteFileA(path);
  CloseHandle(held);
  return deleted;
}
