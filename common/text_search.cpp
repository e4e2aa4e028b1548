// The pattern search: a filter on the pattern's first and last byte over blocks of
// offsets, at the speed of the machine's vector instructions, and a comparison through
// the fold table only where both match, so a search that finds nothing costs a fraction
// of reading the text.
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

namespace {

// The byte's other case, or the byte itself when it has none.
BYTE OtherCase(BYTE b) {
  for (int c = 0; c < 256; ++c)
    if (c != b && FoldTable[c] == FoldTable[b]) return static_cast<BYTE>(c);
  return b;
}

// Candidates are looked for in blocks of this many starting offsets, with a test of
// the first and the last byte that has no branch, so that the compiler turns it into
// vector instructions; only a block with a candidate is looked at offset by offset.
constexpr size_t BlockOffsets = 64;

}  // namespace

TextPattern::TextPattern(std::string_view text, bool matchCase) {
  for (int b = 0; b < 256; ++b) m_fold[b] = matchCase ? static_cast<BYTE>(b) : FoldTable[b];
  m_text.reserve(text.size());
  for (char c : text) m_text.push_back(static_cast<char>(Key(static_cast<BYTE>(c))));
  if (text.empty()) return;
  const BYTE first = static_cast<BYTE>(text.front()), last = static_cast<BYTE>(text.back());
  m_first[0] = first;
  m_first[1] = matchCase ? first : OtherCase(first);
  m_last[0] = last;
  m_last[1] = matchCase ? last : OtherCase(last);
}

bool TextPattern::MatchesAt(const BYTE* at) const {
  for (size_t i = 0; i < m_text.size(); ++i)
    if (Key(at[i]) != static_cast<BYTE>(m_text[i])) return false;
  return true;
}

size_t TextPattern::FindOneByOne(const BYTE* text, size_t at, size_t last) const {
  for (; at <= last; ++at)
    if (MatchesAt(text + at)) return at;
  return npos;
}

size_t TextPattern::FindIn(std::string_view text, size_t from) const {
  const size_t m = m_text.size();
  if (m == 0 || from > text.size() || text.size() - from < m) return npos;
  const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
  const size_t last = text.size() - m;  // the last offset a match may begin at
  const BYTE a0 = m_first[0], a1 = m_first[1], b0 = m_last[0], b1 = m_last[1];
  size_t at = from;
  for (; last - at + 1 >= BlockOffsets; at += BlockOffsets) {
    const BYTE* x = bytes + at;
    const BYTE* y = x + m - 1;
    BYTE any = 0;
    for (size_t k = 0; k < BlockOffsets; ++k) any |= ((x[k] == a0) | (x[k] == a1)) & ((y[k] == b0) | (y[k] == b1));
    if (!any) continue;
    const size_t found = FindOneByOne(bytes, at, at + BlockOffsets - 1);
    if (found != npos) return found;
  }
  return FindOneByOne(bytes, at, last);
}
