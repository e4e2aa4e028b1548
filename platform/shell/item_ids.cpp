// ILCreateFromPathA, ILFree and SHGetPathFromIDListA on lists of one item whose bytes are
// the path and its NUL, followed by the empty item that ends every list.
#include "shell/item_ids.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform::shell {
namespace {

// A list is one heap block: a USHORT size that counts itself, the path and its NUL, then a zero
// USHORT as the end. For "abc" the size is 2 + 3 + 1 = 6 and the block takes 8 bytes.
// item_list_for builds it, path_of reads it back, and the exported calls wrap these two.
constexpr size_t ItemHeader = sizeof(USHORT);

}  // namespace

PIDLIST_ABSOLUTE item_list_for(std::string_view path) {
  size_t item = ItemHeader + path.size() + 1;
  if (item > std::numeric_limits<USHORT>::max()) return nullptr;
  // The zeros from calloc are the path's NUL and the closing empty item; neither is written later.
  auto* bytes = static_cast<BYTE*>(std::calloc(1, item + ItemHeader));
  if (!bytes) return nullptr;
  auto cb = static_cast<USHORT>(item);
  std::memcpy(bytes, &cb, sizeof cb);
  std::memcpy(bytes + ItemHeader, path.data(), path.size());
  return reinterpret_cast<PIDLIST_ABSOLUTE>(bytes);
}

std::string path_of(PCIDLIST_ABSOLUTE pidl) {
  if (!pidl) return {};
  USHORT cb = 0;
  std::memcpy(&cb, pidl, sizeof cb);
  if (cb <= ItemHeader) return {};
  const char* text = reinterpret_cast<const char*>(pidl) + ItemHeader;
  // The item's size bounds the search, so text without a NUL cannot lead past the item.
  return std::string(text, strnlen(text, cb - ItemHeader));
}

}  // namespace platform::shell

using namespace platform::shell;

extern "C" PIDLIST_ABSOLUTE WINAPI ILCreateFromPathA(LPCSTR path) {
  struct stat st {};
  if (!path || !*path || ::stat(path, &st) != 0) return nullptr;
  return item_list_for(path);
}

extern "C" void WINAPI ILFree(PIDLIST_ABSOLUTE pidl) { std::free(pidl); }

extern "C" BOOL WINAPI SHGetPathFromIDListA(PCIDLIST_ABSOLUTE pidl, LPSTR path) {
  if (!path) return FALSE;
  std::string text = path_of(pidl);
  if (text.empty() || text.size() >= MAX_PATH) {
    path[0] = '\0';
    return FALSE;
  }
  std::memcpy(path, text.c_str(), text.size() + 1);
  return TRUE;
}
