// StoreMessage and DeleteMessageFile: the source locked, then one rename to a free
// number that never replaces an entry (MoveFileExA without MOVEFILE_REPLACE_EXISTING),
// made for the file itself or for a flushed copy of it.
#include "mailstore/store_message.h"

#include "mailstore/durable_copy.h"
#include "mailstore/file_lock.h"
#include "mailstore/message_item.h"
#include "mailstore/path_text.h"
#include "mailstore/seq.h"

namespace {

// The outcome of giving a file a message number.
enum Naming { Named, NotNamed, OtherFileSystem };

// Renames `file` to the first free number of the folder from its SEQ number on, under the
// folder's lock, and stores the number after it. The folder is flushed, so the new name
// is on the disk before a source goes. Every number is tried at most once.
Naming NameUnderFreeNumber(LPCSTR file, LPCSTR folder) {
  CHAR seqPath[MessagePathSize];
  if (!SetPathText(seqPath, sizeof seqPath, folder) || !AppendPathText(seqPath, sizeof seqPath, "SEQ")) return NotNamed;
  HANDLE lock = LockFolder(folder, CommandPatience);
  if (lock == INVALID_HANDLE_VALUE) return NotNamed;
  SeqState seq = ReadSeqState(seqPath);
  Naming naming = NotNamed;
  LONG number = seq.number;
  for (LONG tries = 0; tries < LargestSeq; ++tries, number = FollowingSeq(number)) {
    CHAR target[MessagePathSize];
    if (!SetPathText(target, sizeof target, folder) ||
        !AppendPathText(target, sizeof target, MessageFileName(number).view()))
      break;
    if (MoveFileExA(file, target, MOVEFILE_WRITE_THROUGH)) {
      naming = Named;
      break;
    }
    DWORD error = GetLastError();
    if (error == ERROR_NOT_SAME_DEVICE) naming = OtherFileSystem;
    if (error != ERROR_ALREADY_EXISTS) break;
  }
  // A SEQ that is a link, a folder or a device is never written: the next store searches
  // from its number again.
  if (naming == Named && seq.kind != SeqUnusable) WriteSeq(seqPath, FollowingSeq(number));
  CloseHandle(lock);
  return naming;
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
