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

// A marker that cannot be looked for (a folder too long for the test) counts as present:
// the rewrite could not be put in place beside such a message anyway.
BOOL MarkingDisabled(LPCSTR folder) {
  Str255 marker = CStringToText(folder);
  if (marker.length() + 6 > Str255::MaxLength) return TRUE;
  return PathExists(marker.append("NoMark"));
}

// Files that are left as they are: a link (its target lies elsewhere, perhaps outside the
// store, and replacing the link by a copy would cut it off), a file with several names
// (only this one would be marked), and a read-only file, which the platform does not let
// anyone replace.
BOOL Rewritable(const BY_HANDLE_FILE_INFORMATION& info) {
  return !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY)) &&
         info.nNumberOfLinks == 1;
}

// The message opened as it stands, a link as the link itself, and locked without
// waiting: a message that another program holds is marked at its next showing.
HANDLE OpenForMarking(LPCSTR path, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE message = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (message == INVALID_HANDLE_VALUE) return message;
  if (GetFileInformationByHandle(message, &info) && Rewritable(info) && LockWhole(message, 0) &&
      GetFileInformationByHandle(message, &info))
    return message;
  CloseHandle(message);
  return INVALID_HANDLE_VALUE;
}

// The marked form, written into a new temporary file beside the message and flushed.
// FALSE (and no file left) on any failure and for a file with line feeds only.
BOOL WriteMarkedCopy(HANDLE message, LPCSTR folder, CHAR (&tempPath)[MessagePathSize]) {
  HANDLE copy = CreateTempFile(folder, nullptr, tempPath);
  if (copy == INVALID_HANDLE_VALUE) return FALSE;
  BOOL written = WriteWithStatusLine(message, copy) == StatusRewriteWritten && FlushFileBuffers(copy);
  written = CloseHandle(copy) && written;
  if (!written) DeleteFileA(tempPath);
  return written;
}

}  // namespace

BYTE MarkRead(const MessageItem* item) {
  CHAR folder[MessagePathSize];
  if (!FolderOf(item->path, folder) || MarkingDisabled(folder)) return 0;
  BY_HANDLE_FILE_INFORMATION read;
  HANDLE message = OpenForMarking(item->path, read);
  if (message == INVALID_HANDLE_VALUE) return 0;
  CHAR tempPath[MessagePathSize];
  BOOL placed = WriteMarkedCopy(message, folder, tempPath);
  // Another program may have changed, replaced, moved or deleted the message meanwhile:
  // its change stands, and a message gone is not brought back.
  if (placed) {
    placed = StillTheSameFile(item->path, read, FALSE) &&
             ReplaceFileA(item->path, tempPath, nullptr, 0, nullptr, nullptr);
    if (!placed) DeleteFileA(tempPath);
  }
  CloseHandle(message);
  if (placed) NoteChangedMessage(item->path);
  return placed ? 1 : 0;
}
