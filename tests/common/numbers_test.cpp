// NumberToText, TextToNumber and PadLeft, with the forms each accepts and its limits.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "common/numbers.h"

namespace {

// Feeds tables of inputs through the number and text helpers and compares the results; the tests
// share no state. The cut to ten characters counts the minus sign: 2147483647 just fits, while
// INT_MIN has eleven characters and loses its final 8.
TEST(Numbers, NumberToTextIsDecimalCutToTenCharacters) {
  struct Row {
    LONG number;
    const char* text;
  } rows[] = {
      {-123, "-123"},          {0, "0"},
      {7, "7"},                {2147483647, "2147483647"},
      {-1234567890, "-123456789"},  // a negative ten-digit number loses its last digit
      {INT_MIN, "-214748364"}, {-999999999, "-999999999"},
  };
  for (const Row& row : rows) EXPECT_EQ(NumberToText(row.number).view(), row.text) << row.number;
}

// Leading spaces are skipped, but a tab or a trailing space makes the text invalid. "$" starts a
// hexadecimal number of up to 32 bits, so $FFFFFFFF is -1, and it takes no sign. Invalid text
// gives 0, which a caller cannot tell from a real "0"; "-2147483648" is refused too.
TEST(Numbers, TextToNumberAcceptsOnlyWholeNumbers) {
  struct Row {
    const char* text;
    LONG number;
  } rows[] = {
      {"  42", 42},           {"42 ", 0},         {"-$10", 0},          {"$1f", 31},        {"2147483648", 0},
      {"", 0},                {"   ", 0},         {"00000017", 17},     {"+5", 5},          {"-5", -5},
      {"-2147483647", -2147483647}, {"-2147483648", 0}, {"$FFFFFFFF", -1}, {"$100000000", 0}, {"$", 0},
      {"+", 0},               {"1 2", 0},         {"12a", 0},           {" $A", 10},        {"+$1", 0},
      {"\t1", 0},             {"0", 0},           {"0000000000000000000000001", 1},
  };
  for (const Row& row : rows) EXPECT_EQ(TextToNumber(row.text), row.number) << "'" << row.text << "'";
}

// Text already at or over the width is left whole, and a negative width adds nothing. Width 300
// acts as 255: 254 dots and the "x".
TEST(Numbers, PadLeftFillsUpToTheWidth) {
  struct Row {
    int width;
    char fill;
    const char* text;
    std::string expected;
  } rows[] = {
      {8, '0', "17", "00000017"},
      {8, '0', "123456789", "123456789"},
      {8, '0', "12345678", "12345678"},
      {0, '0', "", ""},
      {3, ' ', "", "   "},
      {255, '.', "x", std::string(254, '.') + "x"},
      {300, '.', "x", std::string(254, '.') + "x"},
      {-4, '0', "1", "1"},
  };
  for (const Row& row : rows) EXPECT_EQ(PadLeft(row.width, row.fill, row.text).view(), row.expected) << row.width;
}

}  // namespace
