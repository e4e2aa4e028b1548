// Str255: cutting at 255 characters on every way in, copies into C buffers, equality,
// and reading one in place inside a larger record.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "common/str255.h"

namespace {

// Checks Str255 through its public operations: building, appending, copying out, comparing and
// overlaying it on raw memory. The text changes from 'a' to 'b' at 200, so a correct cut at 255
// leaves 200 of the first and 55 of the second.
const std::string k300 = std::string(200, 'a') + std::string(100, 'b');

// Excess is dropped silently: 250 characters plus nine keep only "12345" of the addition. A null
// pointer and a start beyond the end both give an empty text.
TEST(Str255, EveryWayInCutsAt255) {
  struct Row {
    const char* label;
    Str255 value;
    std::string expected;
  } rows[] = {
      {"from a view", Str255(std::string_view(k300)), k300.substr(0, 255)},
      {"from a C string", Str255(k300.c_str()), k300.substr(0, 255)},
      {"CStringToText", CStringToText(k300.c_str()), k300.substr(0, 255)},
      {"from NULL", Str255(static_cast<LPCSTR>(nullptr)), ""},
      {"append past the end", Str255(std::string(250, 'x')).append("123456789"), std::string(250, 'x') + "12345"},
      {"append a character when full", Str255(k300).append('z'), k300.substr(0, 255)},
      {"substr", Str255("abcdef").substr(2, 3), "cde"},
      {"substr beyond the end", Str255("abc").substr(5), ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.value.view(), row.expected) << row.label;
    EXPECT_EQ(row.value.length(), row.expected.size()) << row.label;
  }
}

TEST(Str255, AppendingItselfDoublesTheText) {
  Str255 s("abc");
  // The view points into the very object that is being extended, so source and destination share a
  // buffer.
  s.append(s.view());
  EXPECT_EQ(s.view(), "abcabc");
}

// The size includes the terminator and the returned count does not: size 3 yields "he" and 2. With
// size 0 nothing is written.
TEST(Str255, CopiesIntoBuffersOfAnySize) {
  Str255 s("hello");
  struct Row {
    size_t size;
    std::string expected;
  } rows[] = {{0, ""}, {1, ""}, {3, "he"}, {6, "hello"}, {64, "hello"}};
  for (const Row& row : rows) {
    char buffer[80];
    std::memset(buffer, '#', sizeof buffer);
    size_t n = s.copy_to(buffer, row.size);
    EXPECT_EQ(n, row.expected.size()) << row.size;
    // At size 0 the buffer has no terminator, so it cannot be read as a C string.
    if (row.size > 0) {
      EXPECT_EQ(std::string(buffer), row.expected) << row.size;
    }
    // The first byte past the allowed size must still hold its filler.
    EXPECT_EQ(buffer[row.size], '#') << "nothing written past " << row.size;
  }
}

TEST(Str255, EqualityComparesTheTextOnly) {
  Str255 a("Mail:priv");
  // The length 9 ends the view before "XXX".
  Str255 b(std::string_view("Mail:privXXX", 9));
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == Str255("mail:priv"));
  EXPECT_FALSE(a == Str255("Mail:pri"));
  EXPECT_TRUE(Str255() == Str255(""));
}

// The layout is a length byte followed directly by the text, with no alignment needed: 4 at 0x101,
// "mail" from 0x102.
TEST(Str255, ReadsInPlaceAtAnOffsetOfARecord) {
  alignas(8) unsigned char record[0x300] = {};
  record[0x101] = 4;  // deliberately not aligned
  std::memcpy(record + 0x102, "mail", 4);
  const auto* text = reinterpret_cast<const Str255*>(record + 0x101);
  EXPECT_EQ(text->view(), "mail");
  Str255 copy = *text;
  EXPECT_EQ(copy.view(), "mail");
}

}  // namespace
