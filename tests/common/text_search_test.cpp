// The pattern search against a plain search of every offset: with and without regard to
// case, Windows-1252 letters in both cases, from a given offset on, at the text's ends,
// and on random texts of few letters, where matches overlap and almost-matches abound.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/text_search.h"

namespace {

// Every offset tried in turn, each byte folded where the case does not count.
size_t Plainly(const std::string& text, const std::string& pattern, bool matchCase, size_t from) {
  // Without this the loop below would accept an empty pattern at once, since i == pattern.size()
  // holds with both 0.
  if (pattern.empty()) return std::string::npos;
  // The bound adds instead of subtracting from text.size(), which is unsigned: with a text of 2
  // bytes and a pattern of 3, 2 - 3 would wrap to a huge number. It also ends the search at once
  // when from lies past the text.
  for (size_t at = from; at + pattern.size() <= text.size(); ++at) {
    size_t i = 0;
    for (; i < pattern.size(); ++i) {
      // Plain char may be signed; as a BYTE, \xE4 is 228 and not a negative number.
      BYTE a = static_cast<BYTE>(text[at + i]), b = static_cast<BYTE>(pattern[i]);
      if (matchCase ? a != b : FoldCase(a) != FoldCase(b)) break;
    }
    // The inner loop ran to its end only if no byte differed.
    if (i == pattern.size()) return at;
  }
  return std::string::npos;
}

// Some literals are split, as in "\xDF" "e", because a hex escape takes in every hex digit that
// follows it. Texts with NUL bytes are built with their length, since a plain literal would end at
// the first NUL.
TEST(TextSearch, FindsWhereThePlainSearchFinds) {
  const struct {
    const char* name;
    std::string text, pattern;
    bool matchCase;
    size_t from, expected;
  } rows[] = {
      {"a word", "Die Bake sendet auf 145,600 MHz", "sendet", false, 0, 9},
      {"capitals found by small letters", "QRV AB 18 UHR", "uhr", false, 0, 10},
      {"umlauts in both cases", "Gr\xDC\xDF" "e aus M\xDCnchen", "m\xFCnchen", false, 0, 10},
      {"accented letters, \xC6 and \xDE", "\xC0\xC9\xCE\xD5\xDE\xC6", "\xE0\xE9\xEE\xF5\xFE\xE6", false, 0, 0},
      {"\x8A, \x8C, \x8E and \x9F", "x\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", false, 0, 1},
      {"the multiplication and division signs are no letters", "\xD7", "\xF7", false, 0, std::string::npos},
      {"sharp s has no capital here", "STRASSE", "stra\xDF" "e", false, 0, std::string::npos},
      {"the case counts when asked", "QRV ab 18 Uhr", "uhr", true, 0, std::string::npos},
      {"and then matches exactly", "QRV ab 18 Uhr uhr", "uhr", true, 0, 14},
      {"from an offset on", "abc abc abc", "abc", false, 1, 4},
      {"from the last possible offset", "abc abc", "abc", false, 4, 4},
      {"from beyond it", "abc abc", "abc", false, 5, std::string::npos},
      {"from past the text", "abc", "a", false, 9, std::string::npos},
      {"overlapping occurrences: the first", "aaaa", "aa", false, 1, 1},
      {"at the very end", "xxxxxyz", "yz", false, 0, 5},
      {"longer than the text", "ab", "abc", false, 0, std::string::npos},
      {"a single byte", "Rundspruch", "S", false, 0, 4},
      {"an empty pattern finds nothing", "abc", "", false, 0, std::string::npos},
      {"NUL bytes are characters", std::string("a\0b\0c", 5), std::string("\0c", 2), false, 0, 3},
      {"a last byte that recurs in the pattern", "abab abcb abcab", "abcab", false, 0, 10},
  };
  for (const auto& row : rows) {
    TextPattern pattern(row.pattern, row.matchCase);
    EXPECT_EQ(pattern.FindIn(row.text, row.from), row.expected) << row.name;
    // The plain search is held to the same table, so that the random test below can rely on it.
    EXPECT_EQ(Plainly(row.text, row.pattern, row.matchCase, row.from), row.expected) << row.name << " (the oracle)";
  }
}

TEST(TextSearch, RandomTextsOfFewLettersAgreeWithThePlainSearch) {
  // The fixed seed makes each run draw the same cases, so a failure can be repeated.
  std::mt19937 random(24);
  const std::string letters = "aAb\xE4\xC4 ";
  auto word = [&](size_t length) {
    std::string s;
    for (size_t i = 0; i < length; ++i) s += letters[random() % letters.size()];
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    // Texts have 0 to 39 bytes and patterns 1 to 5, so a pattern can be longer than its text;
    // empty patterns are left to the table above.
    const std::string text = word(random() % 40), pattern = word(1 + random() % 5);
    const bool matchCase = random() % 2;
    // 0 to 7, which can lie beyond the end of a short text.
    const size_t from = random() % 8;
    TextPattern prepared(pattern, matchCase);
    size_t found = prepared.FindIn(text, from);
    // Stops at the first disagreement and prints the inputs that caused it.
    ASSERT_EQ(found, Plainly(text, pattern, matchCase, from))
        << "text [" << text << "] pattern [" << pattern << "] case " << matchCase << " from " << from;
  }
}

}  // namespace
