// Names for parameterised test cases made from a readable text of the case (a key script
// token, a label): the same in every build and short, where the default would be an
// index, and CTest's would be the printed value with raw bytes and heap addresses.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace xrtest {

// Letters and digits stay; '-' becomes "minus" (so -3 and 3 differ); blanks and the
// separators + : , . / become '_'; any other byte its hexadecimal value ("x21" for '!').
inline std::string param_name(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string name;
  for (unsigned char c : text) {
    if (std::isalnum(c) && c < 0x80) name += static_cast<char>(c);
    else if (c == '-') name += "minus";
    else if (std::string_view(" +:,./_").find(static_cast<char>(c)) != std::string_view::npos) name += '_';
    else name += {'x', hex[c >> 4], hex[c & 15]};
  }
  return name.empty() ? "empty" : name;
}

// The name generator for cases whose parameter has a `label`.
struct ByLabel {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return param_name(info.param.label);
  }
};

}  // namespace xrtest
