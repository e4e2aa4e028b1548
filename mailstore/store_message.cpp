// StoreMessage and DeleteMessageFile: the source locked, then one
// rename to a free number that never replaces an entry (MoveFileExA without
// MOVEFILE_REPLACE_EXISTING), made for the file itself or for a flushed copy of it.
#include "mailstore/store_message.h"

#include "mailstore/durable_copy.h"
#include "mailstore/file_lock.h"
#include "mailstore/path_text.h"
#include "mailstore/seq.h"

Outcome RenameToFreeNumber(LPCSTR file, LPCSTR folder, LONG& number, DWORD flags, CHAR (&named)[MessagePathSize],
                           BOOL& otherFileSystem) {
  otherFileSystem = FALSE;
  // Every number is tried at most once.
  for (LONG tries = 0; tries < LargestSeq; ++tries, number = FollowingSeq(number)) {
    if (!SetPathText(named, sizeof named, folder) || !AppendPathText(named, sizeof named, MessageFileName(number).view()))
      return Undone(OutcomeRefused, ReasonPathTooLong);
    if (MoveFileExA(file, named, flags)) return Done();
    DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) continue;
    otherFileSystem = error == ERROR_NOT_SAME_DEVICE;
    return Undone(OutcomeFailed, ReasonTargetUnusable, error);
  }
  return Undone(OutcomeFailed, ReasonNoFreeNumber);
}

BOOL SeqPathOf(LPCSTR folder, CHAR (&seqPath)[MessagePathSize]) {
  return SetPathText(seqPath, sizeof seqPath, folder) && AppendPathText(seqPath, sizeof seqPath, "SEQ");
}

namespace {

// Renames `file` to the first free number of the folder from its SEQ number on, under the
// folder's lock, and stores the number after it; the new path comes back in `named`. The
// folder is flushed, so the new name is on the disk before a source goes. `otherFileSystem`
// tells that the rename failed because `file` lies on another file system than the folder.
Outcome NameUnderFreeNumber(LPCSTR file, LPCSTR folder, CHAR (&named)[MessagePathSize], BOOL& otherFileSystem) {
  otherFileSystem = FALSE;
  CHAR seqPath[MessagePathSize];
  if (!SeqPathOf(folder, seqPath)) return Undone(OutcomeRefused, ReasonPathTooLong);
  HANDLE lock = INVALID_HANDLE_VALUE;
  Outcome o = LockFolder(folder, CommandPatience, lock);
  if (o.kind != OutcomeDone) return o;
  SeqState seq = ReadSeqState(seqPath);
  LONG number = seq.number;
  o = RenameToFreeNumber(file, folder, number, MOVEFILE_WRITE_THROUGH, named, otherFileSystem);
  // A SEQ that is a link, a folder, a device or another user's file is never written: the
  // next store searches from its number again.
  if (o.kind == OutcomeDone && SeqWritable(seq.kind)) WriteSeq(seqPath, FollowingSeq(number));
  CloseHandle(lock);
  return o;
}

// The source of a move goes only while it is still the file that was copied. Where it
// stays, the copy is removed again, so the message never lies in both folders.
Outcome RemoveMovedSource(LPCSTR source, const BY_HANDLE_FILE_INFORMATION& copied, LPCSTR copy) {
  Outcome o = Done();
  if (!StillTheSameFile(source, copied, TRUE))
    o = Undone(OutcomeDeferred, ReasonChangedCopyTakenBack);
  else if (!DeleteFileA(source))
    o = Undone(OutcomeFailed, ReasonNotRemovedCopyTakenBack, GetLastError());
  if (o.kind == OutcomeDone) return o;
  if (!DeleteFileA(copy)) return Undone(OutcomeFailed, ReasonInBothFolders, GetLastError());
  return o;
}

// The copy path: a flushed copy in the target folder, named; then, for a move, the source
// removed.
Outcome StoreCopy(HANDLE source, LPCSTR sourcePath, const BY_HANDLE_FILE_INFORMATION& info, LPCSTR folder, BOOL move) {
  CHAR copyPath[TempPathSize];
  Outcome o = CopyIntoTempFile(source, folder, copyPath);
  if (o.kind != OutcomeDone) return o;
  CHAR named[MessagePathSize];
  BOOL otherFileSystem = FALSE;
  o = NameUnderFreeNumber(copyPath, folder, named, otherFileSystem);
  if (o.kind != OutcomeDone) {
    DeleteFileA(copyPath);
    return o;
  }
  return move ? RemoveMovedSource(sourcePath, info, named) : o;
}

BOOL IsEmpty(const BY_HANDLE_FILE_INFORMATION& info) { return info.nFileSizeLow == 0 && info.nFileSizeHigh == 0; }

// A rename within one file system; only where the folders lie on two of them, the copy.
// An empty message is not copied there: a delivering program that has made the file and
// not yet written it would write into the removed source.
Outcome MoveHeld(HANDLE held, LPCSTR source, const BY_HANDLE_FILE_INFORMATION& info, LPCSTR folder) {
  CHAR named[MessagePathSize];
  BOOL otherFileSystem = FALSE;
  Outcome o = NameUnderFreeNumber(source, folder, named, otherFileSystem);
  if (o.kind == OutcomeDone || !otherFileSystem) return o;
  if (IsEmpty(info)) return Undone(OutcomeDeferred, ReasonEmptyElsewhere);
  return StoreCopy(held, source, info, folder, TRUE);
}

Outcome DeleteFailure(DWORD error) {
  if (error == ERROR_ACCESS_DENIED) return Undone(OutcomeRefused, ReasonNotRemovable, error);
  return Undone(OutcomeFailed, ReasonNotDeleted, error);
}

}  // namespace

Outcome StoreMessage(LPCSTR source, LPCSTR targetFolder, BOOL move) {
  BY_HANDLE_FILE_INFORMATION info;
  HANDLE held = INVALID_HANDLE_VALUE;
  Outcome o = OpenLockedFile(source, CommandPatience, held, info);
  if (o.kind != OutcomeDone) return o;
  // Whether the source may go is decided before anything is written: a move that could
  // not remove it would otherwise end as one more copy at every try.
  if (move) o = MayRemove(source);
  if (o.kind == OutcomeDone) o = move ? MoveHeld(held, source, info, targetFolder) : StoreCopy(held, source, info, targetFolder, FALSE);
  CloseHandle(held);
  return o;
}

Outcome DeleteMessageFile(LPCSTR path) {
  BY_HANDLE_FILE_INFORMATION info;
  HANDLE held = INVALID_HANDLE_VALUE;
  Outcome o = OpenLockedFile(path, CommandPatience, held, info);
  if (o.kind != OutcomeDone) {
    // A file that cannot be opened for reading can still be deleted, as the platform
    // allows; one that is locked, gone or replaced is not.
    if (o.reason != ReasonCannotOpen || o.error != ERROR_ACCESS_DENIED) return o;
    return DeleteFileA(path) ? Done() : DeleteFailure(GetLastError());
  }
  o = DeleteFileA(path) ? Done() : DeleteFailure(GetLastError());
  CloseHandle(held);
  return o;
}
