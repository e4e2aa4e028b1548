// CreateTempFile and IsTempFileName: the name form "kvtXXXXXXXX-tmp", new names tried
// until CREATE_NEW finds one that is free.
#include "mailstore/temp_file.h"

#include "mailstore/path_text.h"

namespace {

constexpr char Prefix[] = "kvt";
constexpr char Suffix[] = "-tmp";
constexpr int Digits = 8;
constexpr int Attempts = 64;
constexpr char HexDigits[] = "0123456789ABCDEF";

// Names follow each other from a start drawn from the clock, so sessions rarely meet.
DWORD NextTempNumber() {
  // The start is set once, on the first call. The multiplier is odd, so different tick counts give
  // different starts, and neighbouring ones land far apart.
  static DWORD next = GetTickCount() * 2654435761u;
  // The step is odd too, so adding it modulo 2^32 passes through all 32-bit numbers before one
  // repeats; a retry therefore gets a new name.
  return next += 0x9E3779B9u;
}

BOOL SetTempPath(LPCSTR folder, DWORD number, CHAR (&path)[TempPathSize]) {
  CHAR digits[Digits + 1] = {};
  // The highest four bits come first, with leading zeros kept: 0x1A2B gives "00001A2B", the shift
  // going from 28 down to 0. The ninth byte stays zero and ends the string.
  for (int i = 0; i < Digits; ++i) digits[i] = HexDigits[(number >> (4 * (Digits - 1 - i))) & 0xF];
  return SetPathText(path, sizeof path, folder) && AppendPathText(path, sizeof path, Prefix) &&
         AppendPathText(path, sizeof path, digits) && AppendPathText(path, sizeof path, Suffix);
}

BOOL IsHexDigit(CHAR c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

}  // namespace

HANDLE CreateTempFile(LPCSTR folder, HANDLE model, CHAR (&path)[TempPathSize], TempFileMode mode) {
  DWORD attributes = mode == TempLikeNewFile ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_TEMPORARY;
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    if (!SetTempPath(folder, NextTempNumber(), path)) return INVALID_HANDLE_VALUE;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, model);
    if (file != INVALID_HANDLE_VALUE) return file;
    // Only a taken name is worth another number; other errors end the search at once.
    if (GetLastError() != ERROR_FILE_EXISTS) return INVALID_HANDLE_VALUE;
  }
  return INVALID_HANDLE_VALUE;
}

BOOL IsTempFileName(LPCSTR name) {
  constexpr int PrefixLength = sizeof Prefix - 1, SuffixLength = sizeof Suffix - 1;
  static_assert(PrefixLength + Digits + SuffixLength == TempNameLength);
  // 3 + 8 + 4 = 15 characters; checking this first keeps the indexing below inside the name.
  if (lstrlenA(name) != PrefixLength + Digits + SuffixLength) return FALSE;
  for (int i = 0; i < PrefixLength; ++i)
    if (name[i] != Prefix[i]) return FALSE;
  for (int i = 0; i < Digits; ++i)
    if (!IsHexDigit(name[PrefixLength + i])) return FALSE;
  for (int i = 0; i < SuffixLength; ++i)
    if (name[PrefixLength + Digits + i] != Suffix[i]) return FALSE;
  return TRUE;
}
