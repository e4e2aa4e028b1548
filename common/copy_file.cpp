// The block copy behind copying and moving messages.
#include "common/copy_file.h"

namespace {

constexpr DWORD CopyBlock = 256;

// Copies block by block while whole blocks arrive; the last read delivers less (or
// nothing) and its bytes are written too. False when a read or a write fails or a write
// stores fewer bytes than were read.
bool CopyBlocks(HANDLE from, HANDLE to) {
  BYTE block[CopyBlock];
  for (;;) {
    DWORD read = 0, written = 0;
    if (!ReadFile(from, block, CopyBlock, &read, nullptr)) return false;
    if (!WriteFile(to, block, read, &written, nullptr) || written != read) return false;
    if (read < CopyBlock) return true;
  }
}

}  // namespace

CopyOutcome CopyFileContents(const Str255& source, const Str255& target, BOOL move) {
  CText sourceText(source), targetText(target);
  LPCSTR sourceName = sourceText.chars, targetName = targetText.chars;
  HANDLE from = CreateFileA(sourceName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (from == INVALID_HANDLE_VALUE) return CopyFailed;
  // A new target takes the source's permission bits, so a private message stays private.
  HANDLE to = CreateFileA(targetName, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                          from);
  if (to == INVALID_HANDLE_VALUE) {
    CloseHandle(from);
    return CopyFailed;
  }
  bool complete = CopyBlocks(from, to);
  CloseHandle(from);
  complete = CloseHandle(to) && complete;
  if (!complete) {
    // A cut copy would be listed as a message of its own in the target folder.
    DeleteFileA(targetName);
    return CopyFailed;
  }
  if (move && DeleteFileA(sourceName)) return CopiedAndSourceDeleted;
  return Copied;
}
