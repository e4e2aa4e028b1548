// WideCharToMultiByte on the code page of core/codepage.h.
#include <optional>

#include "core/codepage.h"
#include "kernel/errors.h"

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
    std::optional<BYTE> byte = platform::cp1252_byte(wide[i]);
    if (!byte && usedDefaultChar) *usedDefaultChar = TRUE;
    multi[i] = byte ? static_cast<char>(*byte) : fallback;
  }
  return length;
}
