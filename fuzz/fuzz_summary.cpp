// ReadSummary on arbitrary file contents: every field stays inside its record, and what
// it holds is what an independent reading of the header rules gives.
#include <cstring>
#include <memory>

#include "mailstore/summary.h"
#include "robust/oracles/summary_rules.h"
#include "support/scratch.h"

namespace {

// The scan stops at the field's capacity, so a field lacking its NUL gives a length equal to the
// capacity and fails the first check instead of being read past its end. The expected text goes
// through oracle::AsField before the comparison.
void check_field(const char* field, size_t capacity, std::string_view expected, const char* name, std::string_view file) {
  size_t length = strnlen(field, capacity);
  xrfuzz::check(length < capacity, name, "field without its NUL");
  xrfuzz::check(std::string_view(field, length) == oracle::AsField(expected), name, file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view file = xrfuzz::as_text(data, size);
  // The contents must be on disk first, since ReadSummary is handed only an item with the path
  // set.
  std::string path = xrfuzz::write_scratch("00000001", file);
  auto item = std::make_unique<MessageItem>();
  std::strncpy(item->path, path.c_str(), sizeof item->path - 1);
  xrfuzz::check(ReadSummary(item.get()) == TRUE, "ReadSummary failed on a readable file");
  // The size is the whole input's byte count, 0 for an empty input.
  xrfuzz::check(item->size == size, "size", file);
  xrfuzz::check(std::string_view(item->path) == path, "path changed");
  oracle::Summary expected = oracle::ExpectedSummary(file);
  check_field(item->subject, sizeof item->subject, expected.subject, "subject", file);
  check_field(item->from, sizeof item->from, expected.from, "from", file);
  check_field(item->replyTo, sizeof item->replyTo, expected.replyTo, "replyTo", file);
  check_field(item->date, sizeof item->date, expected.date, "date", file);
  // The flag must be exactly 1 or 0; another nonzero value fails too.
  xrfuzz::check(item->read == (expected.read ? 1 : 0), "read", file);
  return 0;
}
