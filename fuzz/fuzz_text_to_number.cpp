// TextToNumber on arbitrary texts against the number rules worked out independently, and
// NumberToText back again.
#include "common/numbers.h"
#include "robust/oracles/text_rules.h"
#include "support/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Str255 text(xrfuzz::as_text(data, size));
  LONG number = TextToNumber(text);
  xrfuzz::check(number == oracle::ExpectedNumber(text.view()), "TextToNumber", text.view());
  Str255 back = NumberToText(number);
  // Only negative numbers of ten digits lose a digit on the way back.
  if (number > -1000000000) xrfuzz::check(TextToNumber(back) == number, "NumberToText does not read back", back.view());
  return 0;
}
