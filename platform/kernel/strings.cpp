// lstrlenA, lstrcmpiA and lstrcmpA on single-byte Windows-1252 text.
//
// The platform compares by its word-sort tables, which we cannot restate; what we keep is
// what callers can rely on: lstrcmpiA folds the letters of the code page to small letters
// and compares byte values; lstrcmpA compares the same way and, for texts equal without
// regard to case, lets the first position whose case differs decide, the small letter
// first. A NULL text counts as empty.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "kernel/text_fold.h"
#include "platform/win32.h"

using platform::kernel::fold_1252;

namespace {

const unsigned char* bytes_of(LPCSTR s) { return reinterpret_cast<const unsigned char*>(s ? s : ""); }

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Equal bytes are equal folded too, so the common beginning is passed over without
// folding, eight bytes at a time: texts that share a long beginning (the paths of one
// folder) cost little more than their ends. Both texts are read only up to the shorter
// one's NUL.
size_t common_beginning(const unsigned char* a, const unsigned char* b) {
  size_t n = std::min(std::strlen(reinterpret_cast<const char*>(a)), std::strlen(reinterpret_cast<const char*>(b)));
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= n; i += 8) {
      uint64_t x, y;
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) return i + static_cast<size_t>(std::countr_zero(x ^ y)) / 8;
    }
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

int compare_folded(const unsigned char* a, const unsigned char* b) {
  size_t same = common_beginning(a, b);
  for (a += same, b += same;; ++a, ++b) {
    if (*a == *b) {
      if (*a == 0) return 0;
      continue;
    }
    // A NUL against any other byte differs folded too: no byte folds to 0.
    if (int d = fold_1252(*a) - fold_1252(*b)) return sign(d);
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

// One pass: the first folded difference decides; failing one, the first difference of
// case. In this code page a small letter's byte always lies above its capital's, so the
// larger byte is the small letter, and it goes first.
extern "C" int WINAPI lstrcmpA(LPCSTR a, LPCSTR b) {
  const unsigned char* x = bytes_of(a);
  const unsigned char* y = bytes_of(b);
  size_t same = common_beginning(x, y);
  x += same;
  y += same;
  int case_order = 0;
  for (;; ++x, ++y) {
    if (*x == *y) {
      if (*x == 0) return case_order;
      continue;
    }
    if (int d = fold_1252(*x) - fold_1252(*y)) return sign(d);
    if (case_order == 0) case_order = *x > *y ? -1 : 1;
  }
}
