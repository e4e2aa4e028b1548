// lstrlenA, lstrcmpiA and lstrcmpA on Windows-1252 text, and GetTickCount's unit.
#include <unistd.h>

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

struct CompareCase {
  const char* a;
  const char* b;
  int insensitive;  // lstrcmpiA
  int sensitive;    // lstrcmpA
};

TEST(KernelStrings, ComparisonsFoldTheCodePageAndPutSmallLettersFirst) {
  const CompareCase cases[] = {
      {"abc", "abc", 0, 0},
      {"abc", "ABC", 0, -1},
      {"ABC", "abc", 0, 1},
      {"aBc", "abC", 0, 1},          // the first difference of case decides
      {"abc", "abd", -1, -1},
      {"ABC", "abd", -1, -1},         // letters before case
      {"ab", "abc", -1, -1},
      {"Ab", "abc", -1, -1},          // a longer text after a case difference
      {"Zeta", "alpha", 1, 1},
      {"_x", "a", -1, -1},            // folding to small letters keeps '_' before them
      {"\xC4pfel", "\xE4PFEL", 0, 1}, // Äpfel / äPFEL
      {"\x8A", "\x9A", 0, 1},         // Š / š
      {"\xDF", "\xDF", 0, 0},         // ß has no capital here
      {"\xD7", "\xF7", -1, -1},       // × and ÷ are no letters
      {"", "", 0, 0},
      {nullptr, "", 0, 0},
      {nullptr, "a", -1, -1},
  };
  for (const CompareCase& c : cases) {
    std::string label = std::string(c.a ? c.a : "(null)") + " / " + c.b;
    EXPECT_EQ(lstrcmpiA(c.a, c.b), c.insensitive) << label;
    EXPECT_EQ(lstrcmpiA(c.b, c.a), -c.insensitive) << label;
    EXPECT_EQ(lstrcmpA(c.a, c.b), c.sensitive) << label;
    EXPECT_EQ(lstrcmpA(c.b, c.a), -c.sensitive) << label;
  }
}

// Long texts that share their beginnings, as the paths of one folder do, differing at
// every position around the word edges the comparison may look at.
TEST(KernelStrings, ComparisonsFindTheFirstDifferenceAnywhereInLongTexts) {
  const std::string s = "/mail/root/eingang/0000123abcdefghijklm";
  for (size_t p = 0; p + 1 < s.size(); ++p) {
    std::string greater = s, capital = s, capital_then_greater = s;
    greater[p] = static_cast<char>(s[p] + 1);
    capital[p] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[p])));
    capital_then_greater[p + 1] = static_cast<char>(s[p + 1] + 1);
    bool letter = capital[p] != s[p];
    std::string label = "position " + std::to_string(p);
    EXPECT_EQ(lstrcmpA(s.c_str(), greater.c_str()), -1) << label;
    EXPECT_EQ(lstrcmpiA(greater.c_str(), s.c_str()), 1) << label;
    EXPECT_EQ(lstrcmpA(s.substr(0, p).c_str(), s.c_str()), -1) << label << ", a beginning";
    EXPECT_EQ(lstrcmpiA(s.c_str(), capital.c_str()), 0) << label;
    EXPECT_EQ(lstrcmpA(s.c_str(), capital.c_str()), letter ? -1 : 0) << label << ", the small letter first";
    EXPECT_EQ(lstrcmpA(capital.c_str(), capital_then_greater.c_str()), -1) << label << ", letters before case";
  }
}

TEST(KernelStrings, LengthCountsBytesToTheNul) {
  EXPECT_EQ(lstrlenA("Sch\xF6n"), 5);
  EXPECT_EQ(lstrlenA(""), 0);
  EXPECT_EQ(lstrlenA(nullptr), 0);
}

TEST(KernelStrings, TickCountCountsMilliseconds) {
  DWORD before = GetTickCount();
  ::usleep(50000);
  DWORD elapsed = GetTickCount() - before;
  EXPECT_GE(elapsed, 45u);
  EXPECT_LT(elapsed, 5000u);
}

}  // namespace
