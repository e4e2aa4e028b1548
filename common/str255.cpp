// Str255's cutting copies and appends.
#include "common/str255.h"

#include <cstring>

// Lengths are bounded before any bytes are copied: assign cuts at 255 characters, and copy_to
// keeps one byte for the NUL.
void Str255::assign(std::string_view text) {
  size_t n = text.size() < MaxLength ? text.size() : MaxLength;
  if (n) std::memcpy(m_text, text.data(), n);
  m_length = static_cast<BYTE>(n);
}

void Str255::assign_c(LPCSTR text) {
  size_t n = 0;
  if (text)
    while (n < MaxLength && text[n]) ++n;
  assign(std::string_view(text, n));
}

Str255 Str255::substr(size_t pos, size_t count) const {
  // string_view's substr throws for a position past the end.
  if (pos >= m_length) return Str255();
  return Str255(view().substr(pos, count));
}

size_t Str255::copy_to(CHAR* buffer, size_t size) const {
  if (!buffer || size == 0) return 0;
  size_t n = m_length < size - 1 ? m_length : size - 1;
  std::memcpy(buffer, m_text, n);
  buffer[n] = '\0';
  return n;
}

Str255 CStringToText(LPCSTR text) { return Str255(text); }
