// lstrlenA, lstrcmpiA and lstrcmpA on single-byte Windows-1252 text.
//
// The platform compares by its word-sort tables, which we cannot restate; what we keep is
// what callers can rely on: lstrcmpiA folds the letters of the code page to small letters
// and compares byte values; lstrcmpA compares the same way and, for texts equal without
// regard to case, lets the first position whose case differs decide, the small letter
// first. A NULL text counts as empty.
#include "kernel/text_fold.h"
#include "platform/win32.h"

using platform::kernel::fold_1252;

namespace {

const unsigned char* bytes_of(LPCSTR s) { return reinterpret_cast<const unsigned char*>(s ? s : ""); }

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int compare_folded(const unsigned char* a, const unsigned char* b) {
  for (;; ++a, ++b) {
    int d = fold_1252(*a) - fold_1252(*b);
    if (d != 0 || *a == 0) return sign(d);
  }
}

}  // namespace

extern "C" int WINAPI lstrlenA(LPCSTR s) {
  int n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
}

extern "C" int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) { return compare_folded(bytes_of(a), bytes_of(b)); }

extern "C" int WINAPI lstrcmpA(LPCSTR a, LPCSTR b) {
  const unsigned char* x = bytes_of(a);
  const unsigned char* y = bytes_of(b);
  if (int folded = compare_folded(x, y)) return folded;
  // Equal but for case: in this code page a small letter's byte always lies above its
  // capital's, so the larger byte is the small letter, and it goes first.
  for (; *x; ++x, ++y)
    if (*x != *y) return *x > *y ? -1 : 1;
  return 0;
}
