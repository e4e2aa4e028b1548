// EnsureCacheFolder and SweepCacheFolder: names of the cache's own forms only, decided
// from what the folder's listing reports, a cache's header read only when it is old.
#include "mailstore/cache_sweep.h"

#include <cstring>

#include "mailstore/cache_format.h"
#include "mailstore/summary_cache.h"
#include "mailstore/temp_file.h"

namespace {

constexpr ULONGLONG TicksPerHour = 36000000000ull;
constexpr ULONGLONG CacheKeptFor = 7 * 24 * TicksPerHour;
constexpr char CachePrefix[] = "summaries-";
constexpr size_t CacheNameLength = sizeof CachePrefix - 1 + 8 + 1 + 16 + 1 + 16;

bool IsDirectory(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string WithoutSeparator(std::string path) {
  while (path.size() > 1 && IsPathSeparator(path.back())) path.pop_back();
  return path;
}

bool IsCacheName(const char* name) {
  return std::strlen(name) == CacheNameLength && std::strncmp(name, CachePrefix, sizeof CachePrefix - 1) == 0;
}

ULONGLONG Ticks(const FILETIME& t) { return static_cast<ULONGLONG>(t.dwHighDateTime) << 32 | t.dwLowDateTime; }

// The folder the cache names still stands at its path, as the same folder.
bool FolderStillThere(const std::string& cachePath) {
  HANDLE file = CreateFileA(cachePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return true;  // unreadable now: left for another time
  std::string header(CacheHeaderLimit, '\0');
  DWORD got = 0;
  BOOL read = ReadFile(file, header.data(), static_cast<DWORD>(header.size()), &got, nullptr);
  CloseHandle(file);
  FolderIdentity named, now;
  size_t length = 0;
  if (!read || !DecodeCacheHeader(std::string_view(header).substr(0, got), named, length)) return false;
  HANDLE folder = CreateFileA(named.path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  bool same = IdentifyFolder(folder, named.path.c_str(), now) && now.volume == named.volume && now.index == named.index;
  CloseHandle(folder);
  return same;
}

}  // namespace

bool EnsureCacheFolder(const std::string& cacheFolder) {
  std::string folder = WithoutSeparator(cacheFolder);
  if (IsDirectory(folder)) return true;
  size_t parent = folder.find_last_of("/\\");
  if (parent != std::string::npos && parent > 0) CreateDirectoryA(folder.substr(0, parent).c_str(), nullptr);
  CreateDirectoryA(folder.c_str(), nullptr);
  return IsDirectory(folder);
}

void SweepCacheFolder(const std::string& cacheFolder) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((cacheFolder + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  ULONGLONG now = CurrentTicks();
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    ULONGLONG written = Ticks(entry.ftLastWriteTime);
    ULONGLONG age = now > written ? now - written : 0;
    std::string path = cacheFolder + entry.cFileName;
    if (IsTempFileName(entry.cFileName) && age > TicksPerHour) DeleteFileA(path.c_str());
    if (IsCacheName(entry.cFileName) && age > CacheKeptFor && !FolderStillThere(path)) DeleteFileA(path.c_str());
  } while (FindNextFileA(search, &entry));
  FindClose(search);
}
