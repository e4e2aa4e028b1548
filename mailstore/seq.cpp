// ReadSeqState, ReadSeq, NextMessageName, WriteSeq, AdvanceSeq and the 4-byte form of the
// number.
#include "mailstore/seq.h"

#include "common/common.h"
#include "mailstore/mailstore.h"
#include "mailstore/path_text.h"
#include "mailstore/temp_file.h"

namespace {

// Reading classifies the entry at the path and decodes its number; writing classifies it again,
// and that kind decides whether and how a flushed temporary file is put in its place.
// NextMessageName only reads, so it gives the same name until WriteSeq or AdvanceSeq stores
// another number.
constexpr DWORD SeqBytes = 4;

LONG NumberOf(const BYTE (&bytes)[SeqBytes + 1]) {
  auto value = static_cast<LONG>(static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 |
                                 static_cast<DWORD>(bytes[2]) << 16 | static_cast<DWORD>(bytes[3]) << 24);
  return value < 1 ? 1 : value;
}

// The 4 bytes in a new temporary file beside the SEQ file, flushed; FALSE (no file left)
// when they cannot be written.
// Its 4 bytes are no secret: the file gets the mode of a new file of the folder, which a
// SEQ that it becomes keeps.
BOOL WriteSeqTemp(LPCSTR seqPath, LONG number, CHAR (&tempPath)[TempPathSize]) {
  CHAR folder[MessagePathSize];
  if (!SetPathText(folder, sizeof folder, std::string_view(seqPath, FolderPartLength(seqPath)))) return FALSE;
  HANDLE file = CreateTempFile(folder, nullptr, tempPath, TempLikeNewFile);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  auto value = static_cast<DWORD>(number);
  const BYTE bytes[SeqBytes] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                                static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  DWORD written = 0;
  BOOL ok = WriteFile(file, bytes, SeqBytes, &written, nullptr) && written == SeqBytes && FlushFileBuffers(file);
  ok = CloseHandle(file) && ok;
  if (!ok) DeleteFileA(tempPath);
  return ok;
}

}  // namespace

SeqState ReadSeqState(LPCSTR seqPath) {
  HANDLE file = CreateFileA(seqPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return {error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? SeqMissing : SeqUnusable, 1};
  }
  BY_HANDLE_FILE_INFORMATION info;
  BYTE bytes[SeqBytes + 1] = {};
  DWORD read = 0;
  BOOL regular = GetFileInformationByHandle(file, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
  // One byte more than a number tells a longer file from one of exactly 4 bytes.
  BOOL ok = regular && ReadFile(file, bytes, sizeof bytes, &read, nullptr);
  CloseHandle(file);
  if (!regular) return {SeqUnusable, 1};
  LONG number = ok && read == SeqBytes ? NumberOf(bytes) : 1;
  return {info.dwFileAttributes & FILE_ATTRIBUTE_READONLY ? SeqReadOnly : SeqFile, number};
}

LONG ReadSeq(LPCSTR seqPath) { return ReadSeqState(seqPath).number; }

// The limit is tested before adding, so 2147483647 gives 1 instead of overflowing.
LONG FollowingSeq(LONG number) { return number < 1 || number >= LargestSeq ? 1 : number + 1; }

Str255 MessageFileName(LONG number) { return PadLeft(8, '0', NumberToText(number)); }

Str255 NextMessageName(LPCSTR seqPath) { return MessageFileName(ReadSeq(seqPath)); }

void WriteSeq(LPCSTR seqPath, LONG number) {
  SeqKind kind = ReadSeqState(seqPath).kind;
  if (!SeqWritable(kind)) return;
  CHAR tempPath[TempPathSize];
  if (!WriteSeqTemp(seqPath, number, tempPath)) return;
  // A SEQ that another program made meanwhile is not replaced; one that became a link, a
  // folder or another user's file is refused by ReplaceFileA.
  BOOL placed = kind == SeqMissing ? MoveFileExA(tempPath, seqPath, 0)
                                   : ReplaceFileA(seqPath, tempPath, nullptr, 0, nullptr, nullptr);
  if (!placed) DeleteFileA(tempPath);
}

// A missing file reads as 1, so the first advance stores 2.
void AdvanceSeq(LPCSTR seqPath) { WriteSeq(seqPath, FollowingSeq(ReadSeq(seqPath))); }
