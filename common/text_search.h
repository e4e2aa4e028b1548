// Finding a text in the bytes of a message: a pattern prepared once, matched with or
// without regard to case. Without it, the letters of Windows-1252 compare alike in both
// cases: a to z, the accented letters and umlauts (Ä and ä), Š, Œ, Ž and Ÿ.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win32.h"

// The byte as the case-blind comparison sees it: a capital as its small letter.
BYTE FoldCase(BYTE b);

class TextPattern {
 public:
  TextPattern(std::string_view text, bool matchCase);
  bool empty() const { return m_text.empty(); }
  size_t size() const { return m_text.size(); }
  // The offset of the first match in `text` that begins at `from` or later; npos when
  // there is none.
  size_t FindIn(std::string_view text, size_t from = 0) const;
  static constexpr size_t npos = std::string_view::npos;

 private:
  BYTE Key(BYTE b) const { return m_fold[b]; }
  bool MatchesAt(const BYTE* at) const;
  size_t FindOneByOne(const BYTE* text, size_t at, size_t last) const;

  std::string m_text;              // folded unless the case counts
  std::array<BYTE, 256> m_fold{};  // the identity when the case counts
  // The two forms each of the pattern's first and last byte takes in a text: the same
  // byte twice where the case counts or the byte has no other case.
  BYTE m_first[2]{};
  BYTE m_last[2]{};
};
