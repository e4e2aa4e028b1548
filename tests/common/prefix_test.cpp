// The two prefix tests: a-z folded, nothing else; StartsWithText wants more than the
// pattern; StartsWithPattern reads no further than the pattern.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/prefix.h"

namespace {

TEST(Prefix, StartsWithTextNeedsTheLineToGoOn) {
  struct Row {
    const char* pattern;
    const char* line;
    BOOL matches;
  } rows[] = {
      {"FROM: ", "From: ", FALSE},  // equal length
      {"FROM: ", "from: x", TRUE},
      {"SUBJECT: ", "SUBJECT: x", TRUE},
      {"SUBJECT: ", "Subject:x", FALSE},
      {"STATUS: R", "Status: Read", TRUE},
      {"STATUS: R", "Status: RO", TRUE},
      {"STATUS: R", "Status: R", FALSE},
      {"STATUS: R", "Status: O", FALSE},
      {"\xC4", "\xE4x", FALSE},  // umlauts are not folded
      {"\xC4", "\xC4x", TRUE},
      {"[", "{x", FALSE},        // neither are the neighbours of the letters
      {"", "x", TRUE},
      {"", "", FALSE},
  };
  for (const Row& row : rows)
    EXPECT_EQ(StartsWithText(row.pattern, row.line), row.matches) << row.pattern << " / " << row.line;
}

TEST(Prefix, StartsWithPatternComparesThePatternOnly) {
  struct Row {
    const char* pattern;
    std::string text;
    BOOL matches;
  } rows[] = {
      {"CONTENT-TYPE: ", "content-type: text/plain", TRUE},
      {"CONTENT-TYPE: ", "Content-Type:text/plain", FALSE},
      {"--ABC", "--abc", TRUE},  // exactly as long as the pattern
      {"--ABC", std::string("--a\0c", 5), FALSE},
      {"", "", TRUE},
      {"X", "", FALSE},
  };
  for (const Row& row : rows) {
    // A buffer exactly as long as the pattern: any read beyond it is caught by the
    // sanitizer build.
    size_t n = std::strlen(row.pattern);
    auto text = std::make_unique<char[]>(n == 0 ? 1 : n);
    std::memcpy(text.get(), row.text.data(), std::min(row.text.size(), n));
    EXPECT_EQ(StartsWithPattern(row.pattern, text.get()), row.matches) << row.pattern;
  }
}

}  // namespace
