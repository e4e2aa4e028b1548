// ResolvePath on arbitrary base directories and values: the first byte asks for the
// closing separator and says where the base ends; the result is what the path rules give.
#include "common/paths.h"
#include "robust/oracles/text_rules.h"
#include "support/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool closing = data[0] & 1;
  std::string_view rest = xrfuzz::as_text(data + 2, size - 2);
  size_t split = data[1] < rest.size() ? data[1] : rest.size();
  Str255 base(rest.substr(0, split)), value(rest.substr(split));
  Str255 path = ResolvePath(base, value, closing ? TRUE : FALSE);
  std::string expected = oracle::ExpectedPath(base.view(), value.view(), closing);
  xrfuzz::check(path.view() == expected, "ResolvePath", std::string(path.view()) + " | " + expected);
  return 0;
}
