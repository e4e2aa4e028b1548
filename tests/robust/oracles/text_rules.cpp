// The number and path rules on std::from_chars and plain strings.
#include "robust/oracles/text_rules.h"

#include <algorithm>
#include <charconv>

namespace oracle {
namespace {

// The whole text as digits of the base, or none (a sign is no digit).
bool AllDigits(std::string_view digits, int base, uint64_t& value) {
  // The caller has already taken off one sign, so a second one, as in "+-5" or "$-1", makes the
  // text no number.
  if (digits.empty() || digits[0] == '+' || digits[0] == '-') return false;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  return error == std::errc() && end == digits.data() + digits.size();
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

int32_t ExpectedNumber(std::string_view text) {
  // For nothing but blanks the search gives npos, which min turns into the full length.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  uint64_t value = 0;
  // All 32 bits are allowed here, so "$FFFFFFFF" gives -1.
  if (!text.empty() && text[0] == '$')
    return AllDigits(text.substr(1), 16, value) && value <= 0xFFFFFFFFu ? static_cast<int32_t>(static_cast<uint32_t>(value))
                                                                         : 0;
  bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  // The limit is the same for both signs, so -2147483648 gives 0.
  if (!AllDigits(text, 10, value) || value > 2147483647u) return 0;
  return negative ? -static_cast<int32_t>(value) : static_cast<int32_t>(value);
}

std::string ExpectedPath(std::string_view base, std::string_view value, bool closingSeparator) {
  std::string path(base.substr(0, 255));
  if (value.size() >= 2 && (IsSeparator(value[0]) || value[1] == ':'))
    path = value;
  else
    path += value;
  path = path.substr(0, 255);
  // The separator is added after the cut, so a path of 255 characters without one grows to 256 and
  // loses it again below.
  if (closingSeparator && (path.empty() || !IsSeparator(path.back()))) path += '/';
  return path.substr(0, 255);
}

}  // namespace oracle
