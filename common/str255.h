// Str255: a text of at most 255 single-byte characters behind a length byte, the form in
// which paths, profile values and header texts are held. The layout is that of the
// host's record, so a Str255 can be read in place at the record's fixed offsets.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "platform/win32.h"

class Str255 {
 public:
  static constexpr size_t MaxLength = 255;

  Str255() = default;
  // Texts are cut at 255 characters. The conversions are implicit so that literal
  // section and key names can be passed where the routines take Str255 values.
  Str255(std::string_view text) { assign(text); }
  Str255(LPCSTR text) { assign_c(text); }

  size_t length() const { return m_length; }
  bool empty() const { return m_length == 0; }
  // Empty again; the characters past the length are left as they are.
  void clear() { m_length = 0; }
  const CHAR* data() const { return m_text; }
  std::string_view view() const { return std::string_view(m_text, m_length); }
  CHAR operator[](size_t i) const { return m_text[i]; }

  // The characters from `pos` on, at most `count` of them.
  Str255 substr(size_t pos, size_t count = MaxLength) const;
  // Appends as much of `text` as fits below 256 characters.
  Str255& append(std::string_view text) {
    size_t room = MaxLength - m_length;
    size_t n = text.size() < room ? text.size() : room;
    if (n) std::memmove(m_text + m_length, text.data(), n);
    m_length = static_cast<BYTE>(m_length + n);
    return *this;
  }
  Str255& append(CHAR c) { return append(std::string_view(&c, 1)); }

  // The text as a NUL-terminated copy in a caller's buffer of `size` bytes: at most
  // size - 1 characters; the count copied. Nothing is written when size is 0.
  size_t copy_to(CHAR* buffer, size_t size) const;

  friend bool operator==(const Str255& a, const Str255& b) { return a.view() == b.view(); }

 private:
  void assign(std::string_view text);
  void assign_c(LPCSTR text);  // reads no further than the 256th character

  BYTE m_length = 0;
  CHAR m_text[MaxLength] = {};
};

// A Str255 text as the NUL-terminated copy the platform takes.
constexpr size_t Str255BufferSize = Str255::MaxLength + 1;

static_assert(sizeof(Str255) == 256, "Str255 is a length byte and 255 characters");
static_assert(alignof(Str255) == 1, "Str255 sits at any offset of the host's record");
static_assert(std::is_standard_layout_v<Str255> && std::is_trivially_copyable_v<Str255>);

// A Str255 as the NUL-terminated copy that the platform's calls take.
struct CText {
  explicit CText(const Str255& text) { text.copy_to(chars, sizeof chars); }
  CHAR chars[Str255BufferSize];
};

// `CStringToText`: a NUL-terminated text as Str255, cut at 255 characters; NULL is empty.
Str255 CStringToText(LPCSTR text);
