// Windows-1252 to UTF-16 and back, and WideCharToMultiByte on it.
#include "kernel/codepage_1252.h"

#include "kernel/errors.h"

namespace platform::kernel {
namespace {

// 0x80..0x9F; the rest of the code page is the same number in Unicode.
constexpr WCHAR HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

WCHAR unicode_of_1252(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? HighControls[byte - 0x80] : static_cast<WCHAR>(byte);
}

std::optional<unsigned char> byte_of_1252(WCHAR c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (unsigned i = 0; i < 32; ++i)
    if (HighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

}  // namespace platform::kernel

using namespace platform::kernel;

// `wideLength` -1: the text runs to its NUL, which is converted too. `multiLength` 0: the
// size needed is answered and nothing is written.
extern "C" int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* wide, int wideLength, LPSTR multi,
                                          int multiLength, LPCSTR defaultChar, BOOL* usedDefaultChar) {
  if (codePage != CP_ACP || flags != 0 || !wide || wideLength == 0 || wideLength < -1 || multiLength < 0 ||
      (multiLength > 0 && !multi))
    return fail(ERROR_INVALID_PARAMETER, 0);
  int length = wideLength;
  if (length == -1)
    for (length = 0; wide[length]; ++length) {
    }
  if (wideLength == -1) ++length;
  if (usedDefaultChar) *usedDefaultChar = FALSE;
  if (multiLength == 0) return length;
  if (multiLength < length) return fail(ERROR_INSUFFICIENT_BUFFER, 0);
  char fallback = defaultChar ? *defaultChar : '?';
  for (int i = 0; i < length; ++i) {
    std::optional<unsigned char> byte = byte_of_1252(wide[i]);
    if (!byte && usedDefaultChar) *usedDefaultChar = TRUE;
    multi[i] = byte ? static_cast<char>(*byte) : fallback;
  }
  return length;
}
