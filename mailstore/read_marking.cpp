// MarkRead: the message is locked and read once, its rewritten form written once into a
// temporary file beside it and flushed once; the temporary file replaces the message
// only while the message is still the file that was read. So the message is only ever
// replaced whole, by its marked form, with its mode, owner and group.
#include "mailstore/mailstore.h"

#include "common/common.h"
#include "mailstore/file_lock.h"
#include "mailstore/path_text.h"
#include "mailstore/status_rewrite.h"
#include "mailstore/summary_cache.h"
#include "mailstore/temp_file.h"

namespace {

// The message's folder, with its closing separator.
BOOL FolderOf(LPCSTR path, CHAR (&folder)[MessagePathSize]) {
  return SetPathText(folder, sizeof folder, std::string_view(path, FolderPartLength(path)));
}

BOOL MarkingDisabled(LPCSTR folder) {
  CHAR marker[MessagePathSize + 8];
  return SetPathText(marker, sizeof marker, folder) && AppendPathText(marker, sizeof marker, "NoMark") &&
         PathExists(static_cast<LPCSTR>(marker));
}

// Files that are left as they are: a link (its target lies elsewhere, perhaps outside the
// store, and replacing the link by a copy would cut it off), a file with several names
// (only this one would be marked), and a file this process may not write (read-only, or
// another user's: a marked copy renamed over it would take it over from its owner).
Outcome Rewritable(const BY_HANDLE_FILE_INFORMATION& info) {
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return Undone(OutcomeRefused, ReasonLink);
  if (info.nNumberOfLinks != 1) return Undone(OutcomeRefused, ReasonSeveralNames);
  if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return Undone(OutcomeRefused, ReasonNotWritable);
  // An empty file has no line to mark, and is what a delivering program has made before
  // it writes the message: a rewrite would replace the file it is about to fill.
  if (info.nFileSizeLow == 0 && info.nFileSizeHigh == 0) return Undone(OutcomeDeferred, ReasonEmpty);
  return Done();
}

Outcome OpenFailure() {
  DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Undone(OutcomeRefused, ReasonGone);
  return Undone(OutcomeRefused, ReasonCannotOpen, error);
}

// The message opened as it stands, a link as the link itself, and locked without
// waiting: a message that another program holds, with either kind of lock, is marked at
// its next showing.
Outcome OpenForMarking(LPCSTR path, HANDLE& message, BY_HANDLE_FILE_INFORMATION& info) {
  message = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (message == INVALID_HANDLE_VALUE) return OpenFailure();
  Outcome o = GetFileInformationByHandle(message, &info) ? Rewritable(info)
                                                         : Undone(OutcomeFailed, ReasonCannotOpen, GetLastError());
  if (o.kind == OutcomeDone && !LockWhole(message, 0)) o = Undone(OutcomeDeferred, ReasonLocked);
  // What the file is once it is locked is what is read and compared later.
  if (o.kind == OutcomeDone)
    o = GetFileInformationByHandle(message, &info) ? Rewritable(info)
                                                   : Undone(OutcomeFailed, ReasonCannotOpen, GetLastError());
  if (o.kind != OutcomeDone) {
    CloseHandle(message);
    message = INVALID_HANDLE_VALUE;
  }
  return o;
}

Outcome RewriteOutcome(StatusRewriteOutcome rewrite, DWORD error) {
  switch (rewrite) {
    case StatusRewriteWritten: return Done();
    case StatusRewriteAlreadyRead: return Done(ReasonAlreadyRead);
    case StatusRewriteLineFeedsOnly: return Undone(OutcomeRefused, ReasonLineFeedsOnly);
    case StatusRewriteFailed: break;
  }
  return Undone(OutcomeFailed, ReasonWriteFailed, error);
}

// The marked form, written into a new temporary file beside the message and flushed. No
// file is left unless the outcome is OutcomeDone without a reason: a file that holds a
// read mark already, any failure, a file with line feeds only.
Outcome WriteMarkedCopy(HANDLE message, LPCSTR folder, CHAR (&tempPath)[TempPathSize]) {
  HANDLE copy = CreateTempFile(folder, nullptr, tempPath);
  if (copy == INVALID_HANDLE_VALUE) return Undone(OutcomeFailed, ReasonFolderNotWritable, GetLastError());
  StatusRewriteOutcome rewrite = WriteWithStatusLine(message, copy);
  DWORD error = GetLastError();
  if (rewrite == StatusRewriteWritten && !FlushFileBuffers(copy)) {
    rewrite = StatusRewriteFailed;
    error = GetLastError();
  }
  if (!CloseHandle(copy) && rewrite == StatusRewriteWritten) {
    rewrite = StatusRewriteFailed;
    error = GetLastError();
  }
  if (rewrite != StatusRewriteWritten) DeleteFileA(tempPath);
  return RewriteOutcome(rewrite, error);
}

// Another program may have changed, replaced, moved or deleted the message meanwhile:
// its change stands, and a message gone is not brought back.
Outcome PutInPlace(LPCSTR path, const BY_HANDLE_FILE_INFORMATION& read, LPCSTR tempPath) {
  Outcome o = Done();
  if (!StillTheSameFile(path, read, FALSE))
    o = Undone(OutcomeDeferred, ReasonChanged);
  else if (!ReplaceFileA(path, tempPath, nullptr, 0, nullptr, nullptr))
    o = Undone(OutcomeFailed, ReasonReplaceFailed, GetLastError());
  if (o.kind != OutcomeDone) DeleteFileA(tempPath);
  return o;
}

}  // namespace

Outcome MarkReadOutcome(const MessageItem* item) {
  CHAR folder[MessagePathSize];
  if (!FolderOf(item->path, folder)) return Undone(OutcomeRefused, ReasonPathTooLong);
  if (MarkingDisabled(folder)) return Undone(OutcomeSkipped, ReasonNoMark);
  BY_HANDLE_FILE_INFORMATION read;
  HANDLE message = INVALID_HANDLE_VALUE;
  Outcome o = OpenForMarking(item->path, message, read);
  if (o.kind != OutcomeDone) return o;
  CHAR tempPath[TempPathSize];
  o = WriteMarkedCopy(message, folder, tempPath);
  if (o.kind == OutcomeDone && o.reason == ReasonNone) o = PutInPlace(item->path, read, tempPath);
  CloseHandle(message);
  // The list's kept summaries learn that this file changed.
  if (o.kind == OutcomeDone && o.reason == ReasonNone) NoteChangedMessage(item->path);
  return o;
}

BYTE MarkRead(const MessageItem* item) { return MarkReadOutcome(item).kind == OutcomeDone ? 1 : 0; }
