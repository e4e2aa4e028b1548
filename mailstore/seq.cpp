// ReadSeq, NextMessageName, AdvanceSeq and the 4-byte form of the number.
#include "mailstore/seq.h"

#include "common/numbers.h"

namespace {

constexpr DWORD SeqBytes = 4;

}  // namespace

LONG ReadSeq(LPCSTR seqPath) {
  HANDLE file = CreateFileA(seqPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  BYTE bytes[SeqBytes] = {};
  DWORD read = 0;
  BOOL ok = ReadFile(file, bytes, SeqBytes, &read, nullptr);
  CloseHandle(file);
  if (!ok || read < SeqBytes) return 1;
  auto value = static_cast<LONG>(static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 |
                                 static_cast<DWORD>(bytes[2]) << 16 | static_cast<DWORD>(bytes[3]) << 24);
  return value < 1 ? 1 : value;
}

LONG FollowingSeq(LONG number) { return number < 1 || number >= LargestSeq ? 1 : number + 1; }

Str255 MessageFileName(LONG number) { return PadLeft(8, '0', NumberToText(number)); }

Str255 NextMessageName(LPCSTR seqPath) { return MessageFileName(ReadSeq(seqPath)); }

void WriteSeq(LPCSTR seqPath, LONG number) {
  HANDLE file = CreateFileA(seqPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  auto value = static_cast<DWORD>(number);
  const BYTE bytes[SeqBytes] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                                static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  DWORD written = 0;
  WriteFile(file, bytes, SeqBytes, &written, nullptr);
  CloseHandle(file);
}

void AdvanceSeq(LPCSTR seqPath) { WriteSeq(seqPath, FollowingSeq(ReadSeq(seqPath))); }
