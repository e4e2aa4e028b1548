// The pattern search: the window over the text moves on by how far the pattern's last
// byte allows (Horspool's rule), comparing bytes through the fold table, so a search that
// finds nothing looks at a fraction of the bytes of a long text.
#include "common/text_search.h"

namespace {

constexpr std::array<BYTE, 256> MakeFoldTable() {
  std::array<BYTE, 256> fold{};
  for (int b = 0; b < 256; ++b) fold[b] = static_cast<BYTE>(b);
  for (int b = 'A'; b <= 'Z'; ++b) fold[b] = static_cast<BYTE>(b + 0x20);
  for (int b = 0xC0; b <= 0xDE; ++b)
    if (b != 0xD7) fold[b] = static_cast<BYTE>(b + 0x20);  // not the multiplication sign
  fold[0x8A] = 0x9A;  // Š
  fold[0x8C] = 0x9C;  // Œ
  fold[0x8E] = 0x9E;  // Ž
  fold[0x9F] = 0xFF;  // Ÿ
  return fold;
}

constexpr std::array<BYTE, 256> FoldTable = MakeFoldTable();

}  // namespace

BYTE FoldCase(BYTE b) { return FoldTable[b]; }

TextPattern::TextPattern(std::string_view text, bool matchCase) {
  for (int b = 0; b < 256; ++b) m_fold[b] = matchCase ? static_cast<BYTE>(b) : FoldTable[b];
  m_text.reserve(text.size());
  for (char c : text) m_text.push_back(static_cast<char>(Key(c)));
  m_shift.fill(m_text.size());
  for (size_t i = 0; i + 1 < m_text.size(); ++i) m_shift[static_cast<BYTE>(m_text[i])] = m_text.size() - 1 - i;
}

bool TextPattern::MatchesAt(const char* at) const {
  for (size_t i = 0; i + 1 < m_text.size(); ++i)
    if (Key(at[i]) != static_cast<BYTE>(m_text[i])) return false;
  return true;
}

size_t TextPattern::FindIn(std::string_view text, size_t from) const {
  const size_t m = m_text.size();
  if (m == 0 || from > text.size() || text.size() - from < m) return npos;
  const BYTE last = static_cast<BYTE>(m_text[m - 1]);
  const char* data = text.data();
  for (size_t at = from, end = text.size() - m; at <= end;) {
    const BYTE key = Key(data[at + m - 1]);
    if (key == last && MatchesAt(data + at)) return at;
    at += m_shift[key];
  }
  return npos;
}
