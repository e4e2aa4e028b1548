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

enum class FileSearch { Holds, HoldsNot, Unreadable };

// A read shorter than asked for ends the file, as the platform's reads of files do.
FileSearch SearchFile(const char* path, const TextPattern& pattern, MessageSearch& search) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FileSearch::Unreadable;
  const DWORD overlap = static_cast<DWORD>(pattern.size() - 1);
  DWORD kept = 0;
  FileSearch result = FileSearch::HoldsNot;
  for (;;) {
    const DWORD wanted = SearchBlockSize - kept;
    DWORD read = 0;
    if (!ReadFile(file, search.block.get() + kept, wanted, &read, nullptr)) break;
    const DWORD filled = kept + read;
    if (pattern.FindIn(std::string_view(search.block.get(), filled)) != TextPattern::npos) {
      result = FileSearch::Holds;
      break;
    }
    if (read < wanted) break;
    kept = filled < overlap ? filled : overlap;
    std::memmove(search.block.get(), search.block.get() + filled - kept, kept);
  }
  CloseHandle(file);
  return result;
}

}  // namespace

MessageSearch::MessageSearch() : block(new (std::nothrow) char[SearchBlockSize]) {}

// The subject and the sender are pieces of the file's header lines, so a file that can be
// read answers for them too; they are looked at only when it cannot.
bool MessageHolds(const MessageItem* item, const TextPattern& pattern, MessageSearch& search) {
  if (!item || pattern.empty()) return false;
  if (search.block && pattern.size() < SearchBlockSize) {
    const FileSearch file = SearchFile(item->path, pattern, search);
    if (file != FileSearch::Unreadable) return file == FileSearch::Holds;
  }
  return TextHolds(item->subject, sizeof item->subject, pattern) || TextHolds(item->from, sizeof item->from, pattern);
}
