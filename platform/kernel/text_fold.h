// Case folding of Windows-1252 text: the letters A-Z and the accented capitals of the
// code page map to their small letters; everything else stays.
#pragma once

#include <string_view>

namespace platform::kernel {

constexpr unsigned char fold_1252(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);  // À..Þ, not ×
  switch (c) {
    case 0x8A: return 0x9A;  // Š
    case 0x8C: return 0x9C;  // Œ
    case 0x8E: return 0x9E;  // Ž
    case 0x9F: return 0xFF;  // Ÿ
    default: return c;
  }
}

constexpr bool equal_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold_1252(static_cast<unsigned char>(a[i])) != fold_1252(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace platform::kernel
