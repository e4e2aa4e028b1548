// The block copy of the centre, and CopyFileContents on top of it in blocks of 256 bytes.
#include "common/copy_file.h"

namespace {

constexpr DWORD CopyBlock = 256;

}  // namespace

BOOL WriteWhole(HANDLE to, const void* bytes, DWORD count) {
  DWORD written = 0;
  if (!WriteFile(to, bytes, count, &written, nullptr)) return FALSE;
  if (written == count) return TRUE;
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}

BOOL CopyBlocks(HANDLE from, HANDLE to, std::span<BYTE> block, CopyEnd end) {
  const auto size = static_cast<DWORD>(block.size());
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(from, block.data(), size, &read, nullptr)) return FALSE;
    if (read == 0 && end == CopyEnd::AtEmptyRead) return TRUE;
    if (!WriteWhole(to, block.data(), read)) return FALSE;
    if (read < size && end == CopyEnd::AfterShortRead) return TRUE;
  }
}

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
  BYTE block[CopyBlock];
  bool complete = CopyBlocks(from, to, block, CopyEnd::AfterShortRead);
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
