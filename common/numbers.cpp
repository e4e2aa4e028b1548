// NumberToText, TextToNumber and PadLeft.
#include "common/numbers.h"

#include <cstdint>

namespace {

// Converts LONG values to text and back. TextToNumber takes off blanks and a sign or "$", then
// read_digits consumes the rest through digit_value and refuses the whole text at the first
// character that is no digit. Its limit parameter lets decimal and hexadecimal input share one
// loop.
constexpr uint32_t LargestMagnitude = 2147483647u;

int digit_value(CHAR c, bool hexadecimal) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hexadecimal) return -1;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The digits from `pos` to the end in the given base; false when there is none, when a
// character is no digit, or when the value passes `limit`.
bool read_digits(std::string_view text, size_t pos, bool hexadecimal, uint32_t limit, uint32_t& value) {
  if (pos >= text.size()) return false;
  uint64_t v = 0;
  for (; pos < text.size(); ++pos) {
    int d = digit_value(text[pos], hexadecimal);
    if (d < 0) return false;
    v = v * (hexadecimal ? 16 : 10) + static_cast<uint64_t>(d);
    // Tested after each digit, so v never exceeds 32 bits before the next multiplication and
    // cannot overflow.
    if (v > limit) return false;
  }
  value = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

Str255 NumberToText(LONG number) {
  CHAR digits[12];
  size_t n = 0;
  // Widened before negating, since 2147483648 does not fit a LONG.
  int64_t magnitude = number < 0 ? -static_cast<int64_t>(number) : number;
  do {
    // Lowest digit first, so 120 is stored as 0, 2, 1 and appended from the end.
    digits[n++] = static_cast<CHAR>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  Str255 text;
  if (number < 0) text.append('-');
  while (n > 0) text.append(digits[--n]);
  // -2147483648 becomes "-214748364".
  return text.substr(0, 10);
}

LONG TextToNumber(const Str255& text) {
  std::string_view t = text.view();
  size_t pos = 0;
  while (pos < t.size() && t[pos] == ' ') ++pos;
  uint32_t value = 0;
  // "$FFFFFFFF" passes the full 32-bit limit and gives -1.
  if (pos < t.size() && t[pos] == '$')
    return read_digits(t, pos + 1, true, UINT32_MAX, value) ? static_cast<LONG>(value) : 0;
  bool negative = false;
  if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) negative = t[pos++] == '-';
  if (!read_digits(t, pos, false, LargestMagnitude, value)) return 0;
  return negative ? -static_cast<LONG>(value) : static_cast<LONG>(value);
}

Str255 PadLeft(int width, CHAR fill, const Str255& text) {
  size_t wanted = width < 0 ? 0 : width > 255 ? 255 : static_cast<size_t>(width);
  if (text.length() >= wanted) return text;
  Str255 padded;
  for (size_t i = text.length(); i < wanted; ++i) padded.append(fill);
  return padded.append(text.view());
}
