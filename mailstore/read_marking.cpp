// MarkRead: the rewritten message goes into a temporary file "kvt..." of the system's
// temporary folder, is copied from there into a second one beside the message, flushed,
// and renamed over the message file. The message file is only ever replaced whole.
#include "mailstore/read_marking.h"

#include "common/paths.h"
#include "mailstore/durable_copy.h"
#include "mailstore/path_text.h"
#include "mailstore/status_rewrite.h"

namespace {

constexpr LPCSTR TempPrefix = "kvt";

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

// A new, empty temporary file; FALSE when no name can be had.
BOOL NewTempFile(CHAR (&name)[MAX_PATH]) {
  CHAR folder[MAX_PATH];
  DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) return FALSE;
  return GetTempFileNameA(folder, TempPrefix, 0, name) != 0;
}

// The message rewritten into the temporary file; FALSE (nothing to put in place) on any
// failure and for a file with line feeds only, which is left as it is.
BOOL WriteMarkedCopy(HANDLE message, LPCSTR tempName) {
  HANDLE copy = CreateFileA(tempName, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (copy == INVALID_HANDLE_VALUE) return FALSE;
  BOOL written = WriteWithStatusLine(message, copy) == StatusRewriteWritten;
  return CloseHandle(copy) && written;
}

// The marked copy made durable beside the message, then renamed over it: a rename
// within the folder, so the message file is either the old one or the new one.
BOOL PutInPlace(LPCSTR tempName, LPCSTR folder, LPCSTR messagePath) {
  CHAR sibling[MAX_PATH];
  if (!GetTempFileNameA(folder, TempPrefix, 0, sibling)) return FALSE;
  BOOL placed = CopyFileDurably(tempName, sibling, TRUNCATE_EXISTING) == DurableCopyDone &&
                MoveFileExA(sibling, messagePath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!placed) DeleteFileA(sibling);
  return placed;
}

}  // namespace

BYTE MarkRead(const MessageItem* item) {
  CHAR folder[MessagePathSize];
  if (!FolderOf(item->path, folder) || MarkingDisabled(folder)) return 0;
  HANDLE message = CreateFileA(item->path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (message == INVALID_HANDLE_VALUE) return 0;
  CHAR tempName[MAX_PATH];
  if (!NewTempFile(tempName)) {
    CloseHandle(message);
    return 0;
  }
  BOOL written = WriteMarkedCopy(message, tempName);
  CloseHandle(message);
  BOOL placed = written && PutInPlace(tempName, folder, item->path);
  DeleteFileA(tempName);
  return placed ? 1 : 0;
}
