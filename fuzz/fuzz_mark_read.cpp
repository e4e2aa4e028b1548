// MarkRead on arbitrary contents: the file afterwards holds exactly what an independent
// reading of the line rules gives (every original byte, the status line, CR LF line
// ends), or is untouched; it then lists as read, and no file is left behind anywhere.
// Some inputs are placed on the seam of the rewrite's read blocks (below).
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "mailstore/mailstore.h"
#include "mailstore/summary.h"
#include "robust/oracles/marked_file.h"
#include "support/scratch.h"

namespace {

std::string entries(const std::string& folder) {
  std::string names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names += entry.path().filename().string() + " ";
  return names;
}

std::string folder() { return xrfuzz::scratch() + "mail/"; }
std::string temp_folder() { return xrfuzz::scratch() + "tmp/"; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::filesystem::create_directories(folder());
  std::filesystem::create_directories(temp_folder());
  setenv("TMPDIR", temp_folder().c_str(), 1);
  return 0;
}

// Inputs whose first byte has its top bit set are moved to just before the end of the
// rewrite's first 64 KiB block, behind a run of 'x', so that their line ends fall on the
// seam between two reads; the others are taken as they are.
std::string shaped(const uint8_t* data, size_t size) {
  std::string_view input = xrfuzz::as_text(data, size);
  if (size == 0 || !(data[0] & 0x80)) return std::string(input);
  constexpr size_t kBlock = 65536;
  return std::string(kBlock - (data[0] & 0x3F), 'x') + std::string(input.substr(1));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = shaped(data, size);
  std::string_view original = input;
  std::string path = xrfuzz::write_scratch("mail/00000001", original);
  auto item = std::make_unique<MessageItem>();
  std::strncpy(item->path, path.c_str(), sizeof item->path - 1);
  BYTE result = MarkRead(item.get());
  std::string after = xrfuzz::read_whole(path);
  std::optional<std::string> expected = oracle::ExpectedMarkedFile(original);
  if (!expected) {
    xrfuzz::check(result == (oracle::ExpectedReadAfterMarking(original) ? 1 : 0),
                  "a file left as it is got the wrong answer", original);
    xrfuzz::check(after == original, "a file that must stay as it is changed", original);
  } else {
    xrfuzz::check(result == 1, "MarkRead gave 0 for a file it can mark", original);
    xrfuzz::check(after == *expected, "the marked file differs", original);
    auto reread = std::make_unique<MessageItem>();
    std::strncpy(reread->path, path.c_str(), sizeof reread->path - 1);
    xrfuzz::check(ReadSummary(reread.get()) && reread->read == 1, "the marked file does not list as read", after);
  }
  xrfuzz::check(entries(folder()) == "00000001 ", "the message's folder holds more", entries(folder()));
  xrfuzz::check(entries(temp_folder()).empty(), "a temporary file was left", entries(temp_folder()));
  return 0;
}
