// Finding a text in a message of the list: its subject and sender as listed, then the
// whole file, read in blocks that overlap by the pattern's length less one, so that an
// occurrence across two blocks is found and a message of any size costs one block of
// memory.
#include <cstring>
#include <new>
#include <string_view>

#include "mailstore/mailstore.h"

namespace {

constexpr DWORD SearchBlockSize = 1u << 20;

bool TextHolds(const char* text, size_t size, const TextPattern& pattern) {
  return pattern.FindIn(std::string_view(text, strnlen(text, size))) != TextPattern::npos;
}

// A read shorter than asked for ends the file, as the platform's reads of files do.
bool FileHolds(const char* path, const TextPattern& pattern, MessageSearch& search) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const DWORD overlap = static_cast<DWORD>(pattern.size() - 1);
  DWORD kept = 0;
  bool found = false;
  for (;;) {
    const DWORD wanted = SearchBlockSize - kept;
    DWORD read = 0;
    if (!ReadFile(file, search.block.get() + kept, wanted, &read, nullptr)) break;
    const DWORD filled = kept + read;
    if (pattern.FindIn(std::string_view(search.block.get(), filled)) != TextPattern::npos) {
      found = true;
      break;
    }
    if (read < wanted) break;
    kept = filled < overlap ? filled : overlap;
    std::memmove(search.block.get(), search.block.get() + filled - kept, kept);
  }
  CloseHandle(file);
  return found;
}

}  // namespace

MessageSearch::MessageSearch() : block(new (std::nothrow) char[SearchBlockSize]) {}

bool MessageHolds(const MessageItem* item, const TextPattern& pattern, MessageSearch& search) {
  if (!item || pattern.empty()) return false;
  if (TextHolds(item->subject, sizeof item->subject, pattern) || TextHolds(item->from, sizeof item->from, pattern))
    return true;
  return search.block && pattern.size() < SearchBlockSize && FileHolds(item->path, pattern, search);
}
